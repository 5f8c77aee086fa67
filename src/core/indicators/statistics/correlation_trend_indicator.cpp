// Correlation trend indicator: Pearson correlation of the last n values with
// time (abscissas 0 … n − 1), computed afresh on every update.
#include <algorithm>
#include <cmath>

#include "core/indicators/statistics/statistics.hpp"
#include "core/primitives/shifted_sums.hpp"
#include "core/primitives/window_figure.hpp"

namespace zentak::core::statistics {
namespace {

struct CorrelationTrendIndicator {
    double n;
    double sx;   // Σi
    double den;  // n·Σi² − (Σi)²

    explicit CorrelationTrendIndicator(std::size_t period)
        : n(double(period)), sx((n - 1.0) * n * 0.5), den(abscissa_spread(n)) {}

    double operator()(const CappedDeque<double>& window) const {
        const RunningMean values = mean_of(window);
        if (values.equal()) return 0.0;
        const LineSums sums = line_sums(window, values.mean());
        // Rounding can leave the product a hair below zero where it is zero.
        const double product = den * (n * sums.syy - sums.sy * sums.sy);
        if (!(product > 0.0)) return 0.0;
        return std::clamp((n * sums.sxy - sx * sums.sy) / std::sqrt(product), -1.0, 1.0);
    }
};

}  // namespace

BuildResult make_correlation_trend_indicator(std::size_t period) {
    if (const auto error = check_period_at_least(period, 2, "CTI needs period >= 2")) {
        return std::unexpected(*error);
    }
    return make_scalar<WindowFigure<CorrelationTrendIndicator>>(period,
                                                                CorrelationTrendIndicator(period));
}

}  // namespace zentak::core::statistics
