// Classic floor pivots: the typical price with three resistance and three support levels a range
// apart.
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/pivot_levels.hpp"

namespace zentak::core::chart_patterns {

BuildResult make_classic_pivots() {
    return make_bar<FloorPivots<classic_pivots, PIVOT_OUTPUTS>>();
}

}  // namespace zentak::core::chart_patterns
