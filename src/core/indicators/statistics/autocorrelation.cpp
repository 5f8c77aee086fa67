// Lag-k autocorrelation of the last n values, computed afresh over the window
// on every update; 0 on a window without spread.
#include "core/indicators/statistics/statistics.hpp"
#include "core/primitives/shifted_sums.hpp"
#include "core/primitives/window_figure.hpp"

namespace zentak::core::statistics {
namespace {

struct Autocorrelation {
    std::size_t lag;

    double operator()(const CappedDeque<double>& window) const {
        const RunningMean values = mean_of(window);
        if (values.equal()) return 0.0;
        const double mean = values.mean();
        double den = 0.0;
        window.for_each([&](double v) { den += (v - mean) * (v - mean); });
        double num = 0.0;
        for (std::size_t i = 0; i + lag < window.size(); ++i) {
            num += (window[i + lag] - mean) * (window[i] - mean);
        }
        return den == 0.0 ? 0.0 : num / den;
    }
};

}  // namespace

// The window grows as values arrive, so the period needs no upper limit.
BuildResult make_autocorrelation(std::size_t period, std::size_t lag) {
    if (lag == 0) {
        return std::unexpected(CoreError::invalid_period("autocorrelation lag must be >= 1"));
    }
    if (lag >= period) {
        return std::unexpected(CoreError::invalid_period("autocorrelation needs period > lag"));
    }
    return make_scalar<WindowFigure<Autocorrelation>>(period, Autocorrelation{lag});
}

}  // namespace zentak::core::statistics
