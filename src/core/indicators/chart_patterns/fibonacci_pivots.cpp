// Fibonacci pivots: the typical price with levels 0.382, 0.618 and 1 range away.
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/pivot_levels.hpp"

namespace zentak::core::chart_patterns {

BuildResult make_fibonacci_pivots() {
    return make_bar<FloorPivots<fibonacci_pivots, PIVOT_OUTPUTS>>();
}

}  // namespace zentak::core::chart_patterns
