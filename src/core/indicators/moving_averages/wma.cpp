// Linearly weighted moving average, newest value heaviest.
#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/primitives/weighted_ring.hpp"

namespace zentak::core::moving_averages {

BuildResult make_wma(std::size_t period) {
    return make_primitive_member<WeightedRing>(period);
}

}  // namespace zentak::core::moving_averages
