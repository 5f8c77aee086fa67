// Composite profile: the value area given by bin centres, those of the point
// of control and of the highest and lowest bins of the area.
#include "core/indicators/profiles/value_area.hpp"

namespace zentak::core::profiles {
namespace {

struct AreaCentres {
    std::array<double, 3> operator()(const PriceGrid& grid, std::size_t poc, AreaBins area) const {
        return {grid.centre(poc), grid.centre(area.top), grid.centre(area.bottom)};
    }
};

}  // namespace

BuildResult make_composite_profile(std::size_t period, std::size_t bins, double value_area_pct) {
    if (const auto error = check_profile(period, bins)) return std::unexpected(*error);
    if (!value_area_share(value_area_pct)) {
        return std::unexpected(CoreError::invalid_parameter(VALUE_AREA_PCT_RANGE));
    }
    return make_bar<ValueAreaProfile<AreaCentres>>(period, bins, value_area_pct);
}

}  // namespace zentak::core::profiles
