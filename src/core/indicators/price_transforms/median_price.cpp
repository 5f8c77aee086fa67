// Median price: the midpoint of the high and the low.
#include "core/indicators/price_transforms/bar_measure.hpp"
#include "core/indicators/price_transforms/price_transforms.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::price_transforms {
namespace {

double median_price(const Candle& bar) {
    return midpoint(bar.high, bar.low);
}

}  // namespace

BuildResult make_median_price() {
    return make_bar<BarMeasure<median_price>>();
}

}  // namespace zentak::core::price_transforms
