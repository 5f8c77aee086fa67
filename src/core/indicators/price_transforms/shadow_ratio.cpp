// Shadow ratio: the upper wick less the lower wick, as a fraction of the
// bar's range; 0 for a bar without range.
#include <algorithm>

#include "core/indicators/price_transforms/bar_measure.hpp"
#include "core/indicators/price_transforms/price_transforms.hpp"

namespace zentak::core::price_transforms {
namespace {

double shadow_ratio(const Candle& bar) {
    const Candle b = within_range(bar);
    if (b.high == b.low) return 0.0;
    const double upper = b.high - std::max(b.open, b.close);
    const double lower = std::min(b.open, b.close) - b.low;
    return (upper - lower) / (b.high - b.low);
}

}  // namespace

BuildResult make_shadow_ratio() {
    return make_bar<BarMeasure<shadow_ratio>>();
}

}  // namespace zentak::core::price_transforms
