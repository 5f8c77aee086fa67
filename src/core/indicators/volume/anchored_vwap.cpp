// Volume-weighted average price from an anchor bar. Built by name the anchor
// is the first bar, and nothing re-anchors it, so it is the cumulative VWAP.
#include "core/indicators/volume/volume.hpp"
#include "core/indicators/volume/volume_weighted.hpp"

namespace zentak::core::volume {

BuildResult make_anchored_vwap() {
    return make_bar<CumulativeVwap>();
}

}  // namespace zentak::core::volume
