// Jurik-style adaptive moving average: three coupled smoothing stages with a
// phase that shifts the result between lag and overshoot.
#include <algorithm>
#include <cmath>

#include "core/indicators/moving_averages/moving_averages.hpp"

namespace zentak::core::moving_averages {
namespace {

// The first input seeds the state and is returned as it is. Each later input updates e0, e1 and e2
// in turn, and e2 is added to the previous result.
class Jma {
  public:
    Jma(std::size_t n, double phase, std::uint32_t power) {
        // Period 1 gives beta = alpha = 0, and the output then equals each input. For example, n =
        // 10 gives scaled 4.05 and beta ≈ 0.669.
        const double scaled = 0.45 * double(n - 1);
        beta_ = scaled / (scaled + 2.0);
        alpha_ = beta_;
        // After the loop, alpha equals beta raised to the power, so a higher power gives a smaller
        // alpha.
        for (std::uint32_t k = 1; k < power; ++k) alpha_ *= beta_;
        // Phase −100 maps to 0.5, 0 maps to 1.5 and 100 maps to 2.5; values beyond these are
        // clamped.
        phase_ratio_ = std::clamp(phase / 100.0 + 1.5, 0.5, 2.5);
    }

    std::optional<double> step(double x) {
        if (!started_) {
            started_ = true;
            e0_ = x;
            jma_ = x;
            return jma_;
        }
        const double one_minus_alpha = 1.0 - alpha_;
        e0_ = alpha_ * e0_ + x * one_minus_alpha;
        // e1 smooths how far the input stands from e0.
        e1_ = beta_ * e1_ + (1.0 - beta_) * (x - e0_);
        e2_ = (alpha_ * alpha_) * e2_ +
              ((phase_ratio_ * e1_ + e0_ - jma_) * one_minus_alpha) * one_minus_alpha;
        // e2 is the increment, not a level, so it starts at zero and is added to the running
        // result.
        jma_ = e2_ + jma_;
        return jma_;
    }
    std::size_t warmup() const { return 1; }

  private:
    double beta_;
    double alpha_;
    double phase_ratio_;
    double e0_ = 0.0;
    double e1_ = 0.0;
    double e2_ = 0.0;
    double jma_ = 0.0;
    bool started_ = false;
};

}  // namespace

BuildResult make_jma(std::size_t period, double phase, std::uint32_t power) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    if (!std::isfinite(phase)) {
        return std::unexpected(CoreError::invalid_period("JMA phase must be a finite value"));
    }
    if (power < 1 || power > 4) {
        return std::unexpected(CoreError::invalid_period("JMA power must be in 1..=4"));
    }
    return make_scalar<Jma>(period, phase, power);
}

}  // namespace zentak::core::moving_averages
