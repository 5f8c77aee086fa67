// Average price: the mean of the open, high, low and close.
#include "core/indicators/price_transforms/avg_price.hpp"

#include "core/indicators/price_transforms/bar_measure.hpp"
#include "core/indicators/price_transforms/price_transforms.hpp"

namespace zentak::core::price_transforms {

BuildResult make_avg_price() {
    return make_bar<BarMeasure<without_overflow<avg_price>>>();
}

}  // namespace zentak::core::price_transforms
