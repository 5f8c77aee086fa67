// Mid-point of the highest and lowest of the last n values.
#include <algorithm>

#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/primitives/capped_deque.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::moving_averages {
namespace {

class MidPoint {
  public:
    explicit MidPoint(std::size_t n) : window_(n) {}

    std::optional<double> step(double x) {
        window_.push(x);
        if (!window_.full()) return std::nullopt;
        double hi = x;
        double lo = x;
        window_.for_each([&](double v) {
            hi = std::max(hi, v);
            lo = std::min(lo, v);
        });
        return midpoint(hi, lo);
    }
    std::size_t warmup() const { return window_.capacity(); }

  private:
    CappedDeque<double> window_;
};

}  // namespace

BuildResult make_midpoint(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<MidPoint>(period);
}

}  // namespace zentak::core::moving_averages
