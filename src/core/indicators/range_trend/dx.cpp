// Directional movement index: the spread of +DI and −DI over their sum.
#include "core/indicators/range_trend/directional_movement.hpp"
#include "core/indicators/range_trend/range_trend.hpp"

namespace zentak::core::range_trend {
namespace {

struct PickDx {
    double operator()(const DirectionalSums& sums) const {
        return directional_spread(directional_index(sums.plus, sums.range),
                                  directional_index(sums.minus, sums.range));
    }
};

}  // namespace

BuildResult make_dx(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<DirectionalMember<PickDx>>(period);
}

}  // namespace zentak::core::range_trend
