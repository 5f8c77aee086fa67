#pragma once

// Floor pivots: support and resistance levels drawn from one bar's open,
// high, low and close. Each function answers its levels in output order.

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "core/candle.hpp"
#include "core/indicators/range_trend/typical_price.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::chart_patterns {

// pp, r1, r2, r3, s1, s2, s3.
inline std::array<double, 7> classic_pivots(const Candle& bar) {
    const double h = bar.high;
    const double l = bar.low;
    const double pp = range_trend::typical_price(bar);
    return {pp,           2.0 * pp - l, pp + (h - l),      h + 2.0 * (pp - l),
            2.0 * pp - h, pp - (h - l), l - 2.0 * (h - pp)};
}

// pp, r1 … r4, s1 … s4: the close plus or minus fractions of 1.1 ranges.
inline std::array<double, 9> camarilla(const Candle& bar) {
    const double c = bar.close;
    const double range = 1.1 * (bar.high - bar.low);
    return {range_trend::typical_price(bar),
            c + range / 12.0,
            c + range / 6.0,
            c + range / 4.0,
            c + range / 2.0,
            c - range / 12.0,
            c - range / 6.0,
            c - range / 4.0,
            c - range / 2.0};
}

// pp, r1, r2, s1, s2 about a pivot that weighs the close twice.
inline std::array<double, 5> woodie_pivots(const Candle& bar) {
    const double h = bar.high;
    const double l = bar.low;
    const double pp = (h + l + 2.0 * bar.close) / 4.0;
    return {pp, 2.0 * pp - l, pp + (h - l), 2.0 * pp - h, pp - (h - l)};
}

// DeMark's X: the bar's prices with the extreme on the side the bar closed
// (the low on a down bar, the high on an up bar, the close on a level bar)
// counted twice.
inline double demark_x(const Candle& bar) {
    if (bar.close < bar.open) return bar.high + 2.0 * bar.low + bar.close;
    if (bar.close > bar.open) return 2.0 * bar.high + bar.low + bar.close;
    return bar.high + bar.low + 2.0 * bar.close;
}

// pp, r1, s1.
inline std::array<double, 3> demark_pivots(const Candle& bar) {
    const double x = demark_x(bar);
    return {x / 4.0, x / 2.0 - bar.low, x / 2.0 - bar.high};
}

// pp, r1, r2, r3, s1, s2, s3 at Fibonacci shares of the range.
inline std::array<double, 7> fibonacci_pivots(const Candle& bar) {
    const double range = bar.high - bar.low;
    const double pp = range_trend::typical_price(bar);
    return {pp,         pp + 0.382 * range, pp + 0.618 * range,
            pp + range, pp - 0.382 * range, pp - 0.618 * range,
            pp - range};
}

// pivot, tc, bc: the pivot and its reflection about the mid-range, upper
// one first.
inline std::array<double, 3> central_pivot_range(const Candle& bar) {
    const double pivot = range_trend::typical_price(bar);
    const double b = midpoint(bar.high, bar.low);
    const double t = 2.0 * pivot - b;
    return {pivot, std::max(t, b), std::min(t, b)};
}

// A member that answers `levels` of every bar, from the first.
template <auto levels, const auto& names>
class FloorPivots {
  public:
    static constexpr auto fields = names;

    auto step(const Candle& bar) { return std::optional(levels(bar)); }
    std::size_t warmup() const { return 1; }
};

}  // namespace zentak::core::chart_patterns
