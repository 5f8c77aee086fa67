// Equivolume: the bar's range with a width of its relative volume.
#include "core/indicators/volume/candle_volume.hpp"
#include "core/indicators/volume/volume.hpp"

namespace zentak::core::volume {
namespace {

struct Range {
    double operator()(const Candle& bar) const { return bar.high - bar.low; }
};

}  // namespace

BuildResult make_equivolume(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<VolumeWidthBar<Range, EQUIVOLUME_OUTPUTS>>(period);
}

}  // namespace zentak::core::volume
