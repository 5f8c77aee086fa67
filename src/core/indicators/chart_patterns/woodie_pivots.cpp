// Woodie pivots: a pivot weighing the close twice, with two levels on each side.
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/pivot_levels.hpp"

namespace zentak::core::chart_patterns {

BuildResult make_woodie_pivots() {
    return make_bar<FloorPivots<woodie_pivots, WOODIE_PIVOTS_OUTPUTS>>();
}

}  // namespace zentak::core::chart_patterns
