// Keltner channel: an exponential average of the closes with bands a
// multiple of the average true range either side.
#include "core/indicators/bands/atr_channel.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::bands {

BuildResult make_keltner(std::size_t ema_period, std::size_t atr_period, double multiplier) {
    if (const auto error = check_period(ema_period)) return std::unexpected(*error);
    if (const auto error = check_period(atr_period)) return std::unexpected(*error);
    return make_bar<AtrChannel<Ema>>(Ema(ema_period), atr_period, multiplier);
}

}  // namespace zentak::core::bands
