#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace zentak::core::moving_averages {

// The two derived periods of a Hull average of period n: the half period
// h = max(floor(n/2), 1) and the smoothing period s = max(round(√n), 1),
// rounded half away from zero.
struct HullPeriods {
    std::size_t half;
    std::size_t smoothing;

    explicit HullPeriods(std::size_t n)
        : half(n / 2 > 0 ? n / 2 : 1),
          smoothing(std::max<std::size_t>(std::size_t(std::round(std::sqrt(double(n)))), 1)) {}

    std::size_t warmup(std::size_t n) const { return n + smoothing - 1; }
};

}  // namespace zentak::core::moving_averages
