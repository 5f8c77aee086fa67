// Sharpe ratio: the window's mean excess return over the risk-free rate per
// unit of sample standard deviation.
#include "core/indicators/risk/risk.hpp"
#include "core/indicators/risk/sample_moments.hpp"

namespace zentak::core::risk {
namespace {

class SharpeRatio {
  public:
    SharpeRatio(std::size_t n, double risk_free) : moments_(n), risk_free_(risk_free) {}

    std::optional<double> step(double r) {
        if (!moments_.update(r)) return std::nullopt;
        const double s = moments_.deviation();
        if (s == 0.0) return 0.0;
        return (moments_.mean() - risk_free_) / s;
    }
    std::size_t warmup() const { return moments_.period(); }

  private:
    SampleMoments moments_;
    double risk_free_;
};

}  // namespace

BuildResult make_sharpe_ratio(std::size_t period, double risk_free) {
    if (const auto error = check_period_at_least(period, 2, "sharpe ratio needs period >= 2")) {
        return std::unexpected(*error);
    }
    return make_scalar<SharpeRatio>(period, risk_free);
}

}  // namespace zentak::core::risk
