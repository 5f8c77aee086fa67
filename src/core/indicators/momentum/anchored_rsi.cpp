// RSI over every change since the first input: cumulative gains against
// cumulative losses.
#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/momentum/previous.hpp"

namespace zentak::core::momentum {
namespace {

class AnchoredRsi {
  public:
    std::optional<double> step(double x) {
        const auto prev = prev_.exchange(x);
        if (!prev) return std::nullopt;
        const double d = x - *prev;
        if (d > 0.0) up_ += d;
        if (d < 0.0) down_ += -d;
        if (down_ != 0.0) return 100.0 - 100.0 / (up_ / down_ + 1.0);
        return up_ > 0.0 ? 100.0 : 50.0;
    }
    std::size_t warmup() const { return 2; }

  private:
    double up_ = 0.0;
    double down_ = 0.0;
    Previous prev_;
};

}  // namespace

BuildResult make_anchored_rsi() {
    return make_scalar<AnchoredRsi>();
}

}  // namespace zentak::core::momentum
