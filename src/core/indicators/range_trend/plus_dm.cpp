// Wilder running sum of the plus directional movement.
#include "core/indicators/range_trend/directional_movement.hpp"
#include "core/indicators/range_trend/range_trend.hpp"

namespace zentak::core::range_trend {
namespace {

struct PickPlusDm {
    double operator()(const DirectionalSums& sums) const { return sums.plus; }
};

}  // namespace

BuildResult make_plus_dm(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<DirectionalMember<PickPlusDm>>(period);
}

}  // namespace zentak::core::range_trend
