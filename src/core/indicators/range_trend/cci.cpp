// Commodity channel index of the bars.
#include "core/indicators/range_trend/cci.hpp"

#include "core/indicators/range_trend/range_trend.hpp"

namespace zentak::core::range_trend {

BuildResult make_cci(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<Cci>(period);
}

}  // namespace zentak::core::range_trend
