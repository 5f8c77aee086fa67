// Wilder running sum of the minus directional movement.
#include "core/indicators/range_trend/directional_movement.hpp"
#include "core/indicators/range_trend/range_trend.hpp"

namespace zentak::core::range_trend {
namespace {

struct PickMinusDm {
    double operator()(const DirectionalSums& sums) const { return sums.minus; }
};

}  // namespace

BuildResult make_minus_dm(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<DirectionalMember<PickMinusDm>>(period);
}

}  // namespace zentak::core::range_trend
