// Jarque-Bera statistic of the last n values, from two fresh passes over the
// window: (n/6)·(S² + E²/4) with S the skewness and E the excess kurtosis.
#include <cmath>

#include "core/indicators/statistics/statistics.hpp"
#include "core/primitives/shifted_sums.hpp"

namespace zentak::core::statistics {
namespace {

class JarqueBera {
  public:
    explicit JarqueBera(std::size_t n) : window_(n), n_(double(n)) {}

    std::optional<double> step(double x) {
        window_.push(x);
        if (!window_.full()) return std::nullopt;
        const RunningMean values = mean_of(window_);
        if (values.equal()) return 0.0;
        const double mean = values.mean();
        double s2 = 0.0;
        double s3 = 0.0;
        double s4 = 0.0;
        window_.for_each([&](double v) {
            const double d = v - mean;
            const double d2 = d * d;
            s2 += d2;
            s3 += d2 * d;
            s4 += d2 * d2;
        });
        const double v = s2 / n_;
        if (v == 0.0) return 0.0;
        const double skew = (s3 / n_) / (v * std::sqrt(v));
        const double excess = (s4 / n_) / (v * v) - 3.0;
        return (n_ / 6.0) * (skew * skew + 0.25 * (excess * excess));
    }
    std::size_t warmup() const { return window_.capacity(); }

  private:
    CappedDeque<double> window_;
    double n_;
};

}  // namespace

BuildResult make_jarque_bera(std::size_t period) {
    if (period == 0) return std::unexpected(CoreError::zero_period());
    if (const auto error = check_period_at_least(period, 4, "Jarque-Bera needs period >= 4")) {
        return std::unexpected(*error);
    }
    return make_scalar<JarqueBera>(period);
}

}  // namespace zentak::core::statistics
