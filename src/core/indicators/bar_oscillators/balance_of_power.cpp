// Balance of power: the body of the bar as a share of its range.
#include "core/indicators/bar_oscillators/bar_oscillators.hpp"
#include "core/indicators/price_transforms/bar_measure.hpp"

namespace zentak::core::bar_oscillators {
namespace {

// 0 for a bar without range. A range beyond the largest double is measured
// at half scale, which leaves the ratio as it is.
double balance_of_power(const Candle& bar) {
    const Candle b = price_transforms::within_range(bar);
    const double range = b.high - b.low;
    return range == 0.0 ? 0.0 : (b.close - b.open) / range;
}

}  // namespace

BuildResult make_balance_of_power() {
    return make_bar<price_transforms::BarMeasure<balance_of_power>>();
}

}  // namespace zentak::core::bar_oscillators
