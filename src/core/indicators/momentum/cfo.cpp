// Chande forecast oscillator: x against the regression line's value at the newest point.
#include "core/indicators/momentum/forecast_oscillator.hpp"
#include "core/indicators/momentum/momentum.hpp"

namespace zentak::core::momentum {

BuildResult make_cfo(std::size_t period) {
    if (period == 0) return std::unexpected(CoreError::zero_period());
    if (const auto error =
            check_period_at_least(period, 2, "linear regression needs period >= 2")) {
        return std::unexpected(*error);
    }
    return make_scalar<ForecastOscillator>(period, double(period - 1));
}

}  // namespace zentak::core::momentum
