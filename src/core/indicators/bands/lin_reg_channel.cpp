// Linear regression channel: the least-squares line's newest value with bands
// k root-mean-square residuals either side.
#include "core/indicators/bands/line_fit.hpp"

namespace zentak::core::bands {

BuildResult make_lin_reg_channel(std::size_t period, double multiplier) {
    if (const auto error =
            check_period_at_least(period, 2, "linear regression channel needs period >= 2")) {
        return std::unexpected(*error);
    }
    return make_scalar<ResidualBands>(period, multiplier, 0);
}

}  // namespace zentak::core::bands
