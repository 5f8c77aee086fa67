// Weighted close: the mean of the high, the low and the close counted twice.
#include "core/indicators/price_transforms/bar_measure.hpp"
#include "core/indicators/price_transforms/price_transforms.hpp"

namespace zentak::core::price_transforms {
namespace {

double weighted_close(const Candle& bar) {
    return (2.0 * bar.close + (bar.high + bar.low)) * 0.25;
}

}  // namespace

BuildResult make_weighted_close() {
    return make_bar<BarMeasure<without_overflow<weighted_close>>>();
}

}  // namespace zentak::core::price_transforms
