// Jump flag: +1 when a log return lies more than k sample standard
// deviations above the mean of the n returns before it, −1 when as far
// below, else 0 (also when those returns have no spread).
#include <cmath>

#include "core/indicators/return_volatility/log_returns.hpp"
#include "core/indicators/return_volatility/return_volatility.hpp"
#include "core/primitives/shifted_sums.hpp"

namespace zentak::core::return_volatility {
namespace {

class JumpIndicator {
  public:
    JumpIndicator(std::size_t n, double threshold) : window_(n), threshold_(threshold) {}

    std::optional<double> step(double x) {
        const auto r = returns_.next(x);
        if (!r) return std::nullopt;
        std::optional<double> flag;
        if (window_.full()) flag = classify(*r);
        window_.update(*r);
        return flag;
    }
    std::size_t warmup() const { return window_.window().capacity() + 2; }

  private:
    double classify(double r) const {
        const double sigma = std::sqrt(window_.sample_variance());
        if (sigma == 0.0) return 0.0;
        const double deviation = r - window_.mean();
        const double band = threshold_ * sigma;
        return deviation > band ? 1.0 : (deviation < -band ? -1.0 : 0.0);
    }

    LogReturns returns_;
    MomentWindow window_;
    double threshold_;
};

}  // namespace

BuildResult make_jump_indicator(std::size_t period, double threshold) {
    if (const auto error = check_period_at_least(period, 2, "jump indicator needs period >= 2")) {
        return std::unexpected(*error);
    }
    if (!(threshold > 0.0) || !std::isfinite(threshold)) {
        return std::unexpected(
            CoreError::invalid_parameter("jump indicator threshold must be finite and positive"));
    }
    return make_scalar<JumpIndicator>(period, threshold);
}

}  // namespace zentak::core::return_volatility
