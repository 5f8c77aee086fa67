// Jarque-Bera statistic of the last n values, from two fresh passes over the
// window: (n/6)·(S² + E²/4) with S the skewness and E the excess kurtosis.
#include <cmath>

#include "core/indicators/statistics/statistics.hpp"
#include "core/primitives/shifted_sums.hpp"
#include "core/primitives/window_figure.hpp"

namespace zentak::core::statistics {
namespace {

struct JarqueBera {
    double operator()(const CappedDeque<double>& window) const {
        const RunningMean values = mean_of(window);
        if (values.equal()) return 0.0;
        const double n = double(window.size());
        const double mean = values.mean();
        double s2 = 0.0;
        double s3 = 0.0;
        double s4 = 0.0;
        window.for_each([&](double v) {
            const double d = v - mean;
            const double d2 = d * d;
            s2 += d2;
            s3 += d2 * d;
            s4 += d2 * d2;
        });
        const double var = s2 / n;
        if (var == 0.0) return 0.0;
        const double skew = (s3 / n) / (var * std::sqrt(var));
        const double excess = (s4 / n) / (var * var) - 3.0;
        return (n / 6.0) * (skew * skew + 0.25 * (excess * excess));
    }
};

}  // namespace

BuildResult make_jarque_bera(std::size_t period) {
    if (period == 0) return std::unexpected(CoreError::zero_period());
    if (const auto error = check_period_at_least(period, 4, "Jarque-Bera needs period >= 4")) {
        return std::unexpected(*error);
    }
    return make_scalar<WindowFigure<JarqueBera>>(period, JarqueBera{});
}

}  // namespace zentak::core::statistics
