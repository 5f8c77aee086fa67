// Exponential moving average seeded with the mean of the first n values.
#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::moving_averages {

BuildResult make_ema(std::size_t period) {
    return make_primitive_member<Ema>(period);
}

}  // namespace zentak::core::moving_averages
