// Residual standard error of a least-squares line through the last n values:
// √(Σr²/(n − 2)).
#include "core/indicators/statistics/detrended_deviation.hpp"
#include "core/indicators/statistics/statistics.hpp"
#include "core/primitives/window_figure.hpp"

namespace zentak::core::statistics {

BuildResult make_standard_error(std::size_t period) {
    if (const auto error = check_period_at_least(period, 3, "standard error needs period >= 3")) {
        return std::unexpected(*error);
    }
    return make_scalar<WindowFigure<DetrendedDeviation>>(
        period, DetrendedDeviation(period, double(period) - 2.0));
}

}  // namespace zentak::core::statistics
