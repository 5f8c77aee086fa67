// Simple moving average of the last n values.
#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::moving_averages {

BuildResult make_sma(std::size_t period) {
    return make_primitive_member<RingSma>(period);
}

}  // namespace zentak::core::moving_averages
