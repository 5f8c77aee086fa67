// Generalized double exponential average: e1·(1 + v) − e2·v for a volume factor v.
#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/primitives/ema_chain.hpp"

namespace zentak::core::moving_averages {
namespace {

// With v = 1 this gives 2·e1 − e2, the double exponential average, and with v = 0 it gives e1
// alone. For example, e1 = 10, e2 = 8 and v = 0.5 give 11.
struct GeneralizedDemaMix {
    double v;
    double operator()(const std::array<double, 2>& e) const { return e[0] * (1.0 + v) - e[1] * v; }
};

}  // namespace

BuildResult make_generalized_dema(std::size_t period, double volume_factor) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    // A factor outside [0, 1] is rejected before any average is built.
    if (!in_unit_interval(volume_factor)) {
        return std::unexpected(
            CoreError::invalid_period("GD volume factor must be a finite value in [0.0, 1.0]"));
    }
    return make_scalar<ChainedAverage<2, GeneralizedDemaMix>>(period,
                                                              GeneralizedDemaMix{volume_factor});
}

}  // namespace zentak::core::moving_averages
