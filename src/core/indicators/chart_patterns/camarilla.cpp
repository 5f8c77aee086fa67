// Camarilla pivots: levels a twelfth, sixth, quarter and half of 1.1 ranges from the close.
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/pivot_levels.hpp"

namespace zentak::core::chart_patterns {

BuildResult make_camarilla() {
    return make_bar<FloorPivots<camarilla, CAMARILLA_OUTPUTS>>();
}

}  // namespace zentak::core::chart_patterns
