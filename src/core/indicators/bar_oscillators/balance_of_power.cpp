// Balance of power: the body of the bar as a share of its range.
#include <cmath>

#include "core/indicators/bar_oscillators/bar_oscillators.hpp"
#include "core/indicators/price_transforms/bar_measure.hpp"

namespace zentak::core::bar_oscillators {
namespace {

// 0 for a bar without range. A range beyond the largest double is measured
// at half scale, which leaves the ratio as it is; only such a bar pays for
// the scaled copy (taking it on every bar costs three times the rest).
double balance_of_power(const Candle& bar) {
    const double range = bar.high - bar.low;
    if (std::isfinite(range)) [[likely]] {
        return range == 0.0 ? 0.0 : (bar.close - bar.open) / range;
    }
    const Candle b = price_transforms::within_range(bar);
    return (b.close - b.open) / (b.high - b.low);
}

}  // namespace

BuildResult make_balance_of_power() {
    return make_bar<price_transforms::BarMeasure<balance_of_power>>();
}

}  // namespace zentak::core::bar_oscillators
