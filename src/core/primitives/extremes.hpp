#pragma once

#include <algorithm>

#include "core/primitives/capped_deque.hpp"

namespace zentak::core {

struct Extremes {
    double lo;
    double hi;
};

// The smallest and largest value of a non-empty window, by one scan.
inline Extremes extremes(const CappedDeque<double>& window) {
    Extremes e{window.front(), window.front()};
    window.for_each([&e](double v) {
        e.lo = std::min(e.lo, v);
        e.hi = std::max(e.hi, v);
    });
    return e;
}

}  // namespace zentak::core
