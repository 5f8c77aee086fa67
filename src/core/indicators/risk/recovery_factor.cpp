// Recovery factor: the return since the first level over the largest
// drawdown seen since then.
#include "core/indicators/risk/risk.hpp"

namespace zentak::core::risk {
namespace {

class RecoveryFactor {
  public:
    std::optional<double> step(double x) {
        if (!started_) {
            start_ = x;
            peak_ = x;
            started_ = true;
        }
        if (x > peak_) peak_ = x;
        if (peak_ > 0.0) {
            const double dd = (peak_ - x) / peak_;
            if (dd > largest_) largest_ = dd;
        }
        if (start_ == 0.0) return std::nullopt;
        if (largest_ == 0.0) return 0.0;
        return (x / start_ - 1.0) / largest_;
    }
    std::size_t warmup() const { return 1; }

  private:
    double start_ = 0.0;
    double peak_ = 0.0;
    double largest_ = 0.0;
    bool started_ = false;
};

}  // namespace

BuildResult make_recovery_factor() {
    return make_scalar<RecoveryFactor>();
}

}  // namespace zentak::core::risk
