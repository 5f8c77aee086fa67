// Plus directional indicator: the smoothed plus movement as a percentage of the smoothed true
// range.
#include "core/indicators/range_trend/directional_movement.hpp"
#include "core/indicators/range_trend/range_trend.hpp"

namespace zentak::core::range_trend {
namespace {

struct PickPlusDi {
    double operator()(const DirectionalSums& sums) const {
        return directional_index(sums.plus, sums.range);
    }
};

}  // namespace

BuildResult make_plus_di(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<DirectionalMember<PickPlusDi>>(period);
}

}  // namespace zentak::core::range_trend
