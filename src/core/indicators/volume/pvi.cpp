// Positive volume index: moves on the bars whose volume rose.
#include <functional>

#include "core/indicators/volume/volume.hpp"
#include "core/indicators/volume/volume_index.hpp"

namespace zentak::core::volume {

BuildResult make_pvi() {
    return make_bar<VolumeIndex<std::greater<double>>>();
}

}  // namespace zentak::core::volume
