// Negative volume index: moves on the bars whose volume fell.
#include <functional>

#include "core/indicators/volume/volume.hpp"
#include "core/indicators/volume/volume_index.hpp"

namespace zentak::core::volume {

BuildResult make_nvi() {
    return make_bar<VolumeIndex<std::less<double>>>();
}

}  // namespace zentak::core::volume
