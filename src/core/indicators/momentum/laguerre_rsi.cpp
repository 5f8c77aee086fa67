// Laguerre RSI: the up and down steps between four Laguerre filter stages.
#include <algorithm>
#include <cmath>

#include "core/indicators/momentum/momentum.hpp"

namespace zentak::core::momentum {
namespace {

class LaguerreRsi {
  public:
    explicit LaguerreRsi(double gamma) : gamma_(gamma), one_minus_gamma_(1.0 - gamma) {}

    std::optional<double> step(double x) {
        // The first input seeds all four stages with itself, so every step between stages is 0 and
        // the first output is 50.
        if (!started_) {
            l0_ = l1_ = l2_ = l3_ = x;
            started_ = true;
        } else {
            // Each later stage needs the new value of the stage before it and the old values of
            // both stages. All four are therefore computed into locals before any member is
            // overwritten.
            const double l0 = gamma_ * l0_ + one_minus_gamma_ * x;
            const double l1 = -gamma_ * l0 + l0_ + gamma_ * l1_;
            const double l2 = -gamma_ * l1 + l1_ + gamma_ * l2_;
            const double l3 = -gamma_ * l2 + l2_ + gamma_ * l3_;
            l0_ = l0;
            l1_ = l1;
            l2_ = l2;
            l3_ = l3;
        }
        double up = 0.0;
        double down = 0.0;
        const double stages[] = {l0_, l1_, l2_, l3_};
        // Each step between adjacent stages adds to exactly one of up or down, depending on its
        // sign.
        for (std::size_t k = 0; k < 3; ++k) {
            up += std::max(stages[k] - stages[k + 1], 0.0);
            down += std::max(stages[k + 1] - stages[k], 0.0);
        }
        const double total = up + down;
        // A flat filter gives 50. For example, up 0.3 and down 0.1 give 100 · 0.3 / 0.4 = 75.
        return total <= 0.0 ? 50.0 : std::clamp(100.0 * up / total, 0.0, 100.0);
    }
    std::size_t warmup() const { return 1; }

  private:
    double gamma_;
    double one_minus_gamma_;
    double l0_ = 0.0;
    double l1_ = 0.0;
    double l2_ = 0.0;
    double l3_ = 0.0;
    bool started_ = false;
};

}  // namespace

BuildResult make_laguerre_rsi(double gamma) {
    // The isfinite test refuses NaN and infinities before the range check.
    if (!(std::isfinite(gamma) && in_unit_interval(gamma))) {
        return std::unexpected(
            CoreError::invalid_period("LaguerreRSI gamma must be a finite value in [0, 1]"));
    }
    return make_scalar<LaguerreRsi>(gamma);
}

}  // namespace zentak::core::momentum
