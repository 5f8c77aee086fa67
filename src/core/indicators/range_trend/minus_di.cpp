// Minus directional indicator: the smoothed minus movement as a percentage of the smoothed true
// range.
#include "core/indicators/range_trend/directional_movement.hpp"
#include "core/indicators/range_trend/range_trend.hpp"

namespace zentak::core::range_trend {
namespace {

struct PickMinusDi {
    double operator()(const DirectionalSums& sums) const {
        return directional_index(sums.minus, sums.range);
    }
};

}  // namespace

BuildResult make_minus_di(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<DirectionalMember<PickMinusDi>>(period);
}

}  // namespace zentak::core::range_trend
