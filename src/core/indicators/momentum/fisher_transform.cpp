// Fisher transform of where the newest value lies between the extremes of
// the last n values, with Ehlers' smoothing of the position and the output.
#include <algorithm>
#include <cmath>

#include "core/indicators/momentum/momentum.hpp"
#include "core/primitives/capped_deque.hpp"
#include "core/primitives/extremes.hpp"

namespace zentak::core::momentum {
namespace {

class FisherTransform {
  public:
    explicit FisherTransform(std::size_t n) : window_(n) {}

    std::optional<double> step(double x) {
        window_.push(x);
        if (!window_.full()) return std::nullopt;
        const auto [lo, hi] = extremes(window_);
        const double v = hi > lo ? std::fma((x - lo) / (hi - lo), 2.0, -1.0) : 0.0;
        // A range beyond the largest double gives no position; the smoothing stays as it was.
        if (!std::isfinite(v)) return std::nullopt;
        position_ = std::clamp(std::fma(v, 0.33, 0.67 * position_), -0.999, 0.999);
        value_ = std::fma(std::log((1.0 + position_) / (1.0 - position_)), 0.5, 0.5 * value_);
        return value_;
    }
    std::size_t warmup() const { return window_.capacity(); }

  private:
    CappedDeque<double> window_;
    double position_ = 0.0;
    double value_ = 0.0;
};

}  // namespace

BuildResult make_fisher_transform(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<FisherTransform>(period);
}

}  // namespace zentak::core::momentum
