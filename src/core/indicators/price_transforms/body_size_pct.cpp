// Body size: the length of the bar's body as a fraction of its range (not a
// percentage despite the name); 0 for a bar without range.
#include <cmath>

#include "core/indicators/price_transforms/bar_measure.hpp"
#include "core/indicators/price_transforms/price_transforms.hpp"

namespace zentak::core::price_transforms {
namespace {

double body_size_pct(const Candle& bar) {
    const Candle b = within_range(bar);
    return b.high == b.low ? 0.0 : std::fabs(b.close - b.open) / (b.high - b.low);
}

}  // namespace

BuildResult make_body_size_pct() {
    return make_bar<BarMeasure<body_size_pct>>();
}

}  // namespace zentak::core::price_transforms
