// Volume-weighted moving average of the close.
#include "core/indicators/volume/vwma.hpp"

#include "core/indicators/volume/volume.hpp"

namespace zentak::core::volume {

BuildResult make_vwma(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<Vwma>(period);
}

}  // namespace zentak::core::volume
