// Triple exponential moving average: 3·e1 − 3·e2 + e3 over three chained averages.
#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/primitives/ema_chain.hpp"

namespace zentak::core::moving_averages {
namespace {

struct TemaMix {
    double operator()(const std::array<double, 3>& e) const {
        return 3.0 * e[0] - 3.0 * e[1] + e[2];
    }
};

}  // namespace

BuildResult make_tema(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<ChainedAverage<3, TemaMix>>(period, TemaMix{});
}

}  // namespace zentak::core::moving_averages
