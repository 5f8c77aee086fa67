// ATR bands: the bar's close with bands a multiple of the average true range
// either side.
#include "core/indicators/bands/atr_channel.hpp"

namespace zentak::core::bands {
namespace {

// The close itself as the centre line, there from the first bar.
struct TheClose {
    std::optional<double> update(double x) const { return x; }
    std::size_t period() const { return 1; }
};

}  // namespace

BuildResult make_atr_bands(std::size_t period, double multiplier) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<AtrChannel<TheClose>>(TheClose{}, period, multiplier);
}

}  // namespace zentak::core::bands
