// Ehlers' centre of gravity: (n + 1)/2 less the balance point of the window,
// weight 1 on the newest value up to n on the oldest.
#include <cmath>

#include "core/indicators/momentum/momentum.hpp"
#include "core/primitives/capped_deque.hpp"

namespace zentak::core::momentum {
namespace {

class CenterOfGravity {
  public:
    explicit CenterOfGravity(std::size_t n) : window_(n), middle_((double(n) + 1.0) * 0.5) {}

    std::optional<double> step(double x) {
        window_.push(x);
        if (!window_.full()) return std::nullopt;
        double weighted = 0.0;
        double sum = 0.0;
        double w = double(window_.capacity());
        window_.for_each([&](double v) {
            weighted += w * v;
            sum += v;
            w -= 1.0;
        });
        if (!(std::fabs(sum) > 2.220446049250313e-16)) return 0.0;
        return middle_ - weighted / sum;
    }
    std::size_t warmup() const { return window_.capacity(); }

  private:
    CappedDeque<double> window_;
    double middle_;
};

}  // namespace

BuildResult make_center_of_gravity(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<CenterOfGravity>(period);
}

}  // namespace zentak::core::momentum
