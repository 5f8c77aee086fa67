// Candlestick patterns of five bars: k1 is the oldest, k5 the bar just
// received.
#include <algorithm>

#include "core/indicators/candlesticks/candlesticks.hpp"
#include "core/indicators/candlesticks/pattern.hpp"

namespace zentak::core::candlesticks {
namespace {

// A body of at most half of bar 1's whose top reaches above bar 1's low and
// whose bottom reaches below its high.
bool small_within(const Bar& k, const Bar& k1) {
    return k.abs_body() <= 0.5 * k1.abs_body() && k.top() > k1.l && k.bottom() < k1.h;
}

double rising_three_methods(const Bar& k1, const Bar& k2, const Bar& k3, const Bar& k4,
                            const Bar& k5) {
    const double r1 = k1.range();
    const auto pause = [&](const Bar& k) { return k.black() && small_within(k, k1); };
    return r1 > 0.0 && k1.white() && k1.body() >= 0.5 * r1 && pause(k2) && pause(k3) && pause(k4) &&
                   k2.c > k3.c && k3.c > k4.c && k5.white() && k5.body() >= 0.5 * k5.range() &&
                   k5.o > k4.c && k5.c > k1.c
               ? 1.0
               : 0.0;
}

double falling_three_methods(const Bar& k1, const Bar& k2, const Bar& k3, const Bar& k4,
                             const Bar& k5) {
    const auto pause = [&](const Bar& k) { return k.white() && small_within(k, k1); };
    return k1.black() && k1.abs_body() >= 0.5 * k1.range() && pause(k2) && pause(k3) && pause(k4) &&
                   k2.c < k3.c && k3.c < k4.c && k5.black() && k5.abs_body() >= 0.5 * k5.range() &&
                   k5.o < k4.c && k5.c < k1.c
               ? -1.0
               : 0.0;
}

double mat_hold(const Bar& k1, const Bar& k2, const Bar& k3, const Bar& k4, const Bar& k5) {
    const double r1 = k1.range();
    const double b1 = k1.body();
    if (!(r1 > 0.0 && k1.white() && b1 >= 0.5 * r1)) return 0.0;
    const double small = 0.5 * b1;
    if (!(k2.abs_body() <= small && k3.abs_body() <= small && k4.abs_body() <= small)) return 0.0;
    return k2.bottom() > k1.c && std::min({k2.l, k3.l, k4.l}) > k1.c - 0.5 * b1 && k5.white() &&
                   k5.c > std::max({k1.h, k2.h, k3.h, k4.h})
               ? 1.0
               : 0.0;
}

double ladder_bottom(const Bar& k1, const Bar& k2, const Bar& k3, const Bar& k4, const Bar& k5) {
    return k1.black() && k2.black() && k3.black() && k1.o > k2.o && k2.o > k3.o && k1.c > k2.c &&
                   k2.c > k3.c && k4.black() && k4.h > k4.o && k5.white() && k5.o > k4.o &&
                   k5.c > k4.h
               ? 1.0
               : 0.0;
}

double breakaway(const Bar& k1, const Bar& k2, const Bar& k3, const Bar& k4, const Bar& k5) {
    if (k1.black() && k2.black() && k2.o < k1.c && k3.lower_than(k2) && k4.lower_than(k3) &&
        k4.black() && k5.white() && k2.o < k5.c && k5.c < k1.c) {
        return 1.0;
    }
    if (k1.white() && k2.white() && k2.o > k1.c && k3.higher_than(k2) && k4.higher_than(k3) &&
        k4.white() && k5.black() && k1.c < k5.c && k5.c < k2.o) {
        return -1.0;
    }
    return 0.0;
}

}  // namespace

BuildResult make_rising_three_methods() {
    return make_pattern<rising_three_methods>();
}
BuildResult make_falling_three_methods() {
    return make_pattern<falling_three_methods>();
}
BuildResult make_mat_hold() {
    return make_pattern<mat_hold>();
}
BuildResult make_ladder_bottom() {
    return make_pattern<ladder_bottom>();
}
BuildResult make_breakaway() {
    return make_pattern<breakaway>();
}

}  // namespace zentak::core::candlesticks
