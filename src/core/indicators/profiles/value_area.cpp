// Value area: the centre of the point of control, and the upper edge of the
// highest and the lower edge of the lowest bin of the area.
#include "core/indicators/profiles/value_area.hpp"

namespace zentak::core::profiles {
namespace {

struct AreaEdges {
    std::array<double, 3> operator()(const PriceGrid& grid, std::size_t poc, AreaBins area) const {
        return {grid.centre(poc), grid.edge(area.top + 1), grid.edge(area.bottom)};
    }
};

}  // namespace

BuildResult make_value_area(std::size_t period, std::size_t bins, double value_area_pct) {
    if (const auto error = check_profile(period, bins)) return std::unexpected(*error);
    if (!value_area_share(value_area_pct)) {
        return std::unexpected(CoreError::invalid_period(VALUE_AREA_PCT_RANGE));
    }
    return make_bar<ValueAreaProfile<AreaEdges>>(period, bins, value_area_pct);
}

}  // namespace zentak::core::profiles
