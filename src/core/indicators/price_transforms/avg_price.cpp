// Average price: the mean of the open, high, low and close.
#include "core/indicators/price_transforms/bar_measure.hpp"
#include "core/indicators/price_transforms/price_transforms.hpp"

namespace zentak::core::price_transforms {
namespace {

double avg_price(const Candle& bar) {
    return (((bar.open + bar.high) + bar.low) + bar.close) * 0.25;
}

}  // namespace

BuildResult make_avg_price() {
    return make_bar<BarMeasure<without_overflow<avg_price>>>();
}

}  // namespace zentak::core::price_transforms
