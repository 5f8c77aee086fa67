// Balance of power: the body of the bar as a share of its range.
#include "core/indicators/bar_oscillators/bar_oscillators.hpp"
#include "core/indicators/price_transforms/bar_measure.hpp"

namespace zentak::core::bar_oscillators {
namespace {

// 0 for a bar without range.
double balance_of_power(const Candle& bar) {
    const double range = bar.high - bar.low;
    return range == 0.0 ? 0.0 : (bar.close - bar.open) / range;
}

}  // namespace

BuildResult make_balance_of_power() {
    return make_bar<
        price_transforms::BarMeasure<price_transforms::within_range<balance_of_power>>>();
}

}  // namespace zentak::core::bar_oscillators
