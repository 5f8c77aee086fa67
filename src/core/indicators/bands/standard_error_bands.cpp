// Standard error bands: the least-squares line's newest value with bands k
// standard errors of the fit either side.
#include "core/indicators/bands/line_fit.hpp"

namespace zentak::core::bands {

BuildResult make_standard_error_bands(std::size_t period, double multiplier) {
    if (const auto error =
            check_period_at_least(period, 3, "standard error bands need period >= 3")) {
        return std::unexpected(*error);
    }
    return make_scalar<ResidualBands>(period, multiplier, 2);
}

}  // namespace zentak::core::bands
