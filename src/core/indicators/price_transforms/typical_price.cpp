// Typical price: the mean of the high, the low and the close.
#include "core/indicators/range_trend/typical_price.hpp"

#include "core/indicators/price_transforms/bar_measure.hpp"
#include "core/indicators/price_transforms/price_transforms.hpp"

namespace zentak::core::price_transforms {

BuildResult make_typical_price() {
    return make_bar<BarMeasure<without_overflow<range_trend::typical_price>>>();
}

}  // namespace zentak::core::price_transforms
