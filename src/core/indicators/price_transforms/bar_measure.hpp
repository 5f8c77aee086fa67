#pragma once

#include <cmath>
#include <cstddef>
#include <optional>

#include "core/candle.hpp"

namespace zentak::core::price_transforms {

// A member whose value is a figure of each bar alone, from the first bar.
template <double (*measure)(const Candle&)>
class BarMeasure {
  public:
    std::optional<double> step(const Candle& bar) { return measure(bar); }
    std::size_t warmup() const { return 1; }
};

// The bar's prices times a power of two.
inline Candle scaled(const Candle& bar, double factor) {
    Candle b = bar;
    b.open *= factor;
    b.high *= factor;
    b.low *= factor;
    b.close *= factor;
    return b;
}

// The bar at half scale when its range is beyond the largest double, for the
// measures that are ratios of prices and price differences: halving changes
// no such ratio, and it is exact for all but subnormal prices.
inline Candle within_range(const Candle& bar) {
    return std::isfinite(bar.high - bar.low) ? bar : scaled(bar, 0.5);
}

// An average of the bar's prices that does not overflow: when the plain sum
// does, the average of the prices at a quarter of their scale, scaled back
// (exact for all but subnormal prices). Otherwise the plain formula, bit for
// bit.
template <double (*average)(const Candle&)>
double without_overflow(const Candle& bar) {
    const double plain = average(bar);
    if (std::isfinite(plain)) return plain;
    return average(scaled(bar, 0.25)) * 4.0;
}

}  // namespace zentak::core::price_transforms
