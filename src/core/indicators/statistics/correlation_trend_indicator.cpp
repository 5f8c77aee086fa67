// Correlation trend indicator: Pearson correlation of the last n values with
// time (abscissas 0 … n − 1), computed afresh on every update.
#include <algorithm>
#include <cmath>

#include "core/indicators/statistics/statistics.hpp"
#include "core/primitives/shifted_sums.hpp"

namespace zentak::core::statistics {
namespace {

class CorrelationTrendIndicator {
  public:
    explicit CorrelationTrendIndicator(std::size_t n)
        : window_(n), n_(double(n)), sx_((n_ - 1.0) * n_ * 0.5), den_(abscissa_spread(n_)) {}

    std::optional<double> step(double x) {
        window_.push(x);
        if (!window_.full()) return std::nullopt;
        const RunningMean values = mean_of(window_);
        if (values.equal()) return 0.0;
        const LineSums sums = line_sums(window_, values.mean());
        // Rounding can leave the product a hair below zero where it is zero.
        const double product = den_ * (n_ * sums.syy - sums.sy * sums.sy);
        if (!(product > 0.0)) return 0.0;
        return std::clamp((n_ * sums.sxy - sx_ * sums.sy) / std::sqrt(product), -1.0, 1.0);
    }
    std::size_t warmup() const { return window_.capacity(); }

  private:
    CappedDeque<double> window_;
    double n_;
    double sx_;
    double den_;
};

}  // namespace

BuildResult make_correlation_trend_indicator(std::size_t period) {
    if (const auto error = check_period_at_least(period, 2, "CTI needs period >= 2")) {
        return std::unexpected(*error);
    }
    return make_scalar<CorrelationTrendIndicator>(period);
}

}  // namespace zentak::core::statistics
