// High-low range: the bar's range as a fraction of its close; 0 for a close
// of 0.
#include "core/indicators/price_transforms/bar_measure.hpp"
#include "core/indicators/price_transforms/price_transforms.hpp"

namespace zentak::core::price_transforms {
namespace {

double high_low_range(const Candle& bar) {
    const Candle b = within_range(bar);
    return b.close == 0.0 ? 0.0 : (b.high - b.low) / b.close;
}

}  // namespace

BuildResult make_high_low_range() {
    return make_bar<BarMeasure<high_low_range>>();
}

}  // namespace zentak::core::price_transforms
