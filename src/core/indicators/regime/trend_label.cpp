// Trend label: the sign of the least-squares slope of the window, −1, 0 or +1.
#include "core/indicators/regime/regime.hpp"
#include "core/primitives/window_figure.hpp"

namespace zentak::core::regime {
namespace {

// The slope's denominator, the sum of (i − centre)², is positive for two or more values, so the
// sign of the covariance numerator s alone gives the label.
struct TrendLabel {
    double operator()(const CappedDeque<double>& window) const {
        const auto n = double(window.size());
        double sum = 0.0;
        window.for_each([&](double x) { sum += x; });
        const double mean = sum / n;
        const double centre = (n - 1.0) / 2.0;
        double s = 0.0;
        double i = 0.0;
        window.for_each([&](double x) {
            s += (i - centre) * (x - mean);
            i += 1.0;
        });
        // For the window 1, 2, 4: mean 7/3, centre 1, s = (−1)(−4/3) + 0 + (1)(5/3) = 3, so the
        // label is +1.
        return s < 0.0 ? -1.0 : s > 0.0 ? 1.0 : 0.0;
    }
};

}  // namespace

BuildResult make_trend_label(std::size_t period) {
    if (const auto error = check_period_at_least(period, 2, "trend label needs period >= 2")) {
        return std::unexpected(*error);
    }
    return make_scalar<WindowFigure<TrendLabel>>(period, TrendLabel{});
}

}  // namespace zentak::core::regime
