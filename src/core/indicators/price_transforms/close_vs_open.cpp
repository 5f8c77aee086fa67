// Close against open: the bar's change as a fraction of its open; 0 for an
// open of 0.
#include "core/indicators/price_transforms/bar_measure.hpp"
#include "core/indicators/price_transforms/price_transforms.hpp"

namespace zentak::core::price_transforms {
namespace {

double close_vs_open(const Candle& bar) {
    const Candle b = within_range(bar);
    return b.open == 0.0 ? 0.0 : (b.close - b.open) / b.open;
}

}  // namespace

BuildResult make_close_vs_open() {
    return make_bar<BarMeasure<close_vs_open>>();
}

}  // namespace zentak::core::price_transforms
