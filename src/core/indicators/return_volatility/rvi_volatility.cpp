// Relative volatility index of the closes.
#include "core/indicators/return_volatility/rvi_volatility.hpp"

#include "core/indicators/return_volatility/return_volatility.hpp"

namespace zentak::core::return_volatility {

BuildResult make_rvi_volatility(std::size_t period) {
    if (period == 0) return std::unexpected(CoreError::zero_period());
    if (const auto error = check_period_at_least(period, 2, "RVI period must be >= 2")) {
        return std::unexpected(*error);
    }
    return make_scalar<RviVolatility>(period);
}

}  // namespace zentak::core::return_volatility
