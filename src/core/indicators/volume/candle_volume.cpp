// Candle volume: the candle's body with a width of its relative volume.
#include "core/indicators/volume/candle_volume.hpp"

#include "core/indicators/volume/volume.hpp"

namespace zentak::core::volume {
namespace {

struct Body {
    double operator()(const Candle& bar) const { return bar.close - bar.open; }
};

}  // namespace

BuildResult make_candle_volume(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<VolumeWidthBar<Body, CANDLE_VOLUME_OUTPUTS>>(period);
}

}  // namespace zentak::core::volume
