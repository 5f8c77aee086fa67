// TD Range Projection: the next bar's expected high and low, from DeMark's X
// of this bar.
#include "core/indicators/chart_patterns/pivot_levels.hpp"
#include "core/indicators/sequential/sequential.hpp"

namespace zentak::core::sequential {
namespace {

std::array<double, 2> td_range_projection(const Candle& bar) {
    const double half = chart_patterns::demark_x(bar) * 0.5;
    return {half - bar.low, half - bar.high};
}

}  // namespace

BuildResult make_td_range_projection() {
    return make_bar<
        chart_patterns::FloorPivots<td_range_projection, TD_RANGE_PROJECTION_OUTPUTS>>();
}

}  // namespace zentak::core::sequential
