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

// A measure that is a ratio of prices and price differences, taken on the bar
// at half scale when its range is beyond the largest double: halving changes
// no such ratio, and it is exact for all but subnormal prices. Only such a
// bar pays for the scaled copy.
template <double (*ratio)(const Candle&)>
double within_range(const Candle& bar) {
    if (std::isfinite(bar.high - bar.low)) [[likely]]
        return ratio(bar);
    return ratio(scaled(bar, 0.5));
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
