// STARC bands: the simple average of the closes with bands a multiple of the
// average true range either side.
#include "core/indicators/bands/atr_channel.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::bands {

BuildResult make_starc_bands(std::size_t sma_period, std::size_t atr_period, double multiplier) {
    if (const auto error = check_period(sma_period)) return std::unexpected(*error);
    if (const auto error = check_period(atr_period)) return std::unexpected(*error);
    return make_bar<AtrChannel<RingSma>>(RingSma(sma_period), atr_period, multiplier);
}

}  // namespace zentak::core::bands
