// Central pivot range: the typical price and its reflection about the mid-range.
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/pivot_levels.hpp"

namespace zentak::core::chart_patterns {

BuildResult make_central_pivot_range() {
    return make_bar<FloorPivots<central_pivot_range, CENTRAL_PIVOT_RANGE_OUTPUTS>>();
}

}  // namespace zentak::core::chart_patterns
