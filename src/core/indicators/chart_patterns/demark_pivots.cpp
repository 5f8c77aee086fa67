// DeMark pivots: levels from a sum that counts the side the bar closed on twice.
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/pivot_levels.hpp"

namespace zentak::core::chart_patterns {

BuildResult make_demark_pivots() {
    return make_bar<FloorPivots<demark_pivots, DEMARK_PIVOTS_OUTPUTS>>();
}

}  // namespace zentak::core::chart_patterns
