// Lag-k autocorrelation of the last n values, computed afresh over the window
// on every update; 0 on a window without spread.
#include "core/indicators/statistics/statistics.hpp"
#include "core/primitives/shifted_sums.hpp"

namespace zentak::core::statistics {
namespace {

class Autocorrelation {
  public:
    Autocorrelation(std::size_t n, std::size_t lag) : window_(n), lag_(lag) {}

    std::optional<double> step(double x) {
        window_.push(x);
        if (!window_.full()) return std::nullopt;
        const RunningMean values = mean_of(window_);
        if (values.equal()) return 0.0;
        const std::size_t n = window_.size();
        const double mean = values.mean();
        double den = 0.0;
        window_.for_each([&](double v) { den += (v - mean) * (v - mean); });
        double num = 0.0;
        for (std::size_t i = 0; i + lag_ < n; ++i) {
            num += (window_[i + lag_] - mean) * (window_[i] - mean);
        }
        return den == 0.0 ? 0.0 : num / den;
    }
    std::size_t warmup() const { return window_.capacity(); }

  private:
    CappedDeque<double> window_;
    std::size_t lag_;
};

}  // namespace

// The window grows as values arrive, so the period needs no upper limit.
BuildResult make_autocorrelation(std::size_t period, std::size_t lag) {
    if (lag == 0)
        return std::unexpected(CoreError::invalid_period("autocorrelation lag must be >= 1"));
    if (lag >= period) {
        return std::unexpected(CoreError::invalid_period("autocorrelation needs period > lag"));
    }
    return make_scalar<Autocorrelation>(period, lag);
}

}  // namespace zentak::core::statistics
