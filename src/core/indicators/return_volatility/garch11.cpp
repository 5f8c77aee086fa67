// GARCH(1,1) conditional volatility: σ² = β·σ²_prev + (ω + α·r²_prev),
// starting from the long-run variance ω/(1 − α − β). The value on a return
// is the forecast made from the previous one.
#include <cmath>

#include "core/indicators/return_volatility/log_returns.hpp"
#include "core/indicators/return_volatility/return_volatility.hpp"

namespace zentak::core::return_volatility {
namespace {

class Garch11 {
  public:
    Garch11(double omega, double alpha, double beta, double long_run)
        : omega_(omega), alpha_(alpha), beta_(beta), long_run_(long_run) {}

    std::optional<double> step(double x) {
        const auto r = returns_.next(x);
        if (!r) return std::nullopt;
        sigma2_ = started_ ? beta_ * sigma2_ + (omega_ + alpha_ * r2_prev_) : long_run_;
        started_ = true;
        r2_prev_ = *r * *r;
        return std::sqrt(sigma2_);
    }
    std::size_t warmup() const { return 2; }

  private:
    LogReturns returns_;
    double omega_;
    double alpha_;
    double beta_;
    double long_run_;
    double sigma2_ = 0.0;
    double r2_prev_ = 0.0;
    bool started_ = false;
};

}  // namespace

BuildResult make_garch11(double omega, double alpha, double beta) {
    if (!std::isfinite(omega) || !std::isfinite(alpha) || !std::isfinite(beta)) {
        return std::unexpected(
            CoreError::invalid_parameter("GARCH(1,1) parameters must be finite"));
    }
    if (omega <= 0.0) {
        return std::unexpected(CoreError::invalid_parameter("GARCH(1,1) omega must be > 0"));
    }
    if (alpha < 0.0 || beta < 0.0) {
        return std::unexpected(
            CoreError::invalid_parameter("GARCH(1,1) alpha and beta must be >= 0"));
    }
    if (alpha + beta >= 1.0) {
        return std::unexpected(CoreError::invalid_parameter(
            "GARCH(1,1) requires alpha + beta < 1 (covariance stationarity)"));
    }
    // A huge omega over a tiny 1 − α − β has no finite long-run variance.
    const double long_run = omega / (1.0 - alpha - beta);
    if (!std::isfinite(long_run)) {
        return std::unexpected(
            CoreError::invalid_parameter("GARCH(1,1) parameters must be finite"));
    }
    return make_scalar<Garch11>(omega, alpha, beta, long_run);
}

}  // namespace zentak::core::return_volatility
