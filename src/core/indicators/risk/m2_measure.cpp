// M² measure: the Sharpe ratio scaled to a benchmark's standard deviation and
// put back on the risk-free rate.
#include <cmath>

#include "core/indicators/risk/risk.hpp"
#include "core/indicators/risk/sample_moments.hpp"

namespace zentak::core::risk {
namespace {

// Feeds each return to SampleMoments and, once its window is full, rescales the Sharpe ratio of
// the window by the benchmark's standard deviation.
class M2Measure {
  public:
    M2Measure(std::size_t n, double risk_free, double benchmark_stddev)
        : moments_(n), risk_free_(risk_free), benchmark_stddev_(benchmark_stddev) {}

    std::optional<double> step(double r) {
        // Until n returns have arrived nothing is answered, though update still records the
        // return.
        if (!moments_.update(r)) return std::nullopt;
        const double s = moments_.deviation();
        // A zero deviation, as for a window of equal returns, answers 0 rather than dividing by
        // zero.
        if (s == 0.0) return 0.0;
        // Mean 0.02, risk_free 0.01, s 0.05 and benchmark_stddev 0.04 give (0.01 / 0.05) · 0.04 +
        // 0.01 = 0.018.
        return ((moments_.mean() - risk_free_) / s) * benchmark_stddev_ + risk_free_;
    }
    std::size_t warmup() const { return moments_.period(); }

  private:
    SampleMoments moments_;
    double risk_free_;
    double benchmark_stddev_;
};

}  // namespace

BuildResult make_m2_measure(std::size_t period, double risk_free, double benchmark_stddev) {
    // The sample deviation divides by n − 1, so one return is not enough.
    if (const auto error = check_period_at_least(period, 2, "m2 measure needs period >= 2")) {
        return std::unexpected(*error);
    }
    // A zero benchmark_stddev passes, and then every output with a nonzero deviation equals
    // risk_free.
    if (!std::isfinite(risk_free) || !std::isfinite(benchmark_stddev) || benchmark_stddev < 0.0) {
        return std::unexpected(CoreError::invalid_parameter(
            "risk_free must be finite and benchmark_stddev finite and non-negative"));
    }
    return make_scalar<M2Measure>(period, risk_free, benchmark_stddev);
}

}  // namespace zentak::core::risk
