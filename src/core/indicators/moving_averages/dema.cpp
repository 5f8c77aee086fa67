// Double exponential moving average: 2·e1 − e2 over two chained averages.
#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/primitives/ema_chain.hpp"

namespace zentak::core::moving_averages {
namespace {

struct DemaMix {
    double operator()(const std::array<double, 2>& e) const { return 2.0 * e[0] - e[1]; }
};

}  // namespace

BuildResult make_dema(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<ChainedAverage<2, DemaMix>>(period, DemaMix{});
}

}  // namespace zentak::core::moving_averages
