// Volume-weighted average price from the first bar.
#include "core/indicators/volume/volume.hpp"
#include "core/indicators/volume/volume_weighted.hpp"

namespace zentak::core::volume {

BuildResult make_vwap() {
    return make_bar<CumulativeVwap>();
}

}  // namespace zentak::core::volume
