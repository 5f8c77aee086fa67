// Time-series forecast oscillator: x against the regression line's value one step ahead.
#include "core/indicators/momentum/forecast_oscillator.hpp"
#include "core/indicators/momentum/momentum.hpp"

namespace zentak::core::momentum {

BuildResult make_tsf_oscillator(std::size_t period) {
    if (const auto error = check_period_at_least(period, 2, "TSF oscillator needs period >= 2")) {
        return std::unexpected(*error);
    }
    return make_scalar<ForecastOscillator>(period, double(period));
}

}  // namespace zentak::core::momentum
