#pragma once

// The rules that longer patterns start from: Engulfing begins ThreeOutside,
// Harami begins ThreeInside, ThreeSoldiersOrCrows begins AdvanceBlock and
// ThreeLineStrike.

#include "core/indicators/candlesticks/pattern.hpp"

namespace zentak::core::candlesticks {

inline double engulfing(const Bar& k1, const Bar& k2) {
    const bool larger = all(k1.body() != 0.0, k1.abs_body() < k2.abs_body());
    return sign(all(larger, k1.black(), k2.white(), k2.o <= k1.c, k2.c >= k1.o),
                all(larger, k1.white(), k2.black(), k2.o >= k1.c, k2.c <= k1.o));
}

inline double harami(const Bar& k1, const Bar& k2) {
    const bool smaller = all(k1.body() != 0.0, k2.body() != 0.0, k2.abs_body() < k1.abs_body());
    return sign(all(smaller, k1.black(), k2.white(), k2.o >= k1.c, k2.c <= k1.o),
                all(smaller, k1.white(), k2.black(), k2.o <= k1.c, k2.c >= k1.o));
}

// Three rising white bars each opening within the previous body, or three
// falling black ones.
inline double three_soldiers_or_crows(const Bar& k1, const Bar& k2, const Bar& k3) {
    const bool white = all(k1.white(), k2.white(), k3.white());
    const bool black = all(k1.black(), k2.black(), k3.black());
    return sign(all(white, k1.c < k2.c, k2.c < k3.c, k1.o <= k2.o, k2.o <= k1.c, k2.o <= k3.o,
                    k3.o <= k2.c),
                all(black, k1.c > k2.c, k2.c > k3.c, k1.c <= k2.o, k2.o <= k1.o, k2.c <= k3.o,
                    k3.o <= k2.o));
}

}  // namespace zentak::core::candlesticks
