// Root-mean-square residual of a least-squares line through the last n
// values: √(Σr²/n).
#include "core/indicators/statistics/detrended_deviation.hpp"
#include "core/indicators/statistics/statistics.hpp"
#include "core/primitives/window_figure.hpp"

namespace zentak::core::statistics {

BuildResult make_detrended_std_dev(std::size_t period) {
    if (const auto error = check_period_at_least(period, 2, "detrended stddev needs period >= 2")) {
        return std::unexpected(*error);
    }
    return make_scalar<WindowFigure<DetrendedDeviation>>(
        period, DetrendedDeviation(period, double(period)));
}

}  // namespace zentak::core::statistics
