// Wilder's smoothed moving average.
#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::moving_averages {

BuildResult make_smma(std::size_t period) {
    return make_primitive_member<WilderSmoother>(period);
}

}  // namespace zentak::core::moving_averages
