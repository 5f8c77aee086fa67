// Dynamic momentum index: an RSI of the last td changes, where td shrinks
// from the base period as the 5-input deviation rises above its 10-value
// average, within [5, 30].
#include <cmath>

#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/momentum/previous.hpp"
#include "core/indicators/momentum/rsi_core.hpp"
#include "core/primitives/capped_deque.hpp"
#include "core/primitives/shifted_sums.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::momentum {
namespace {

constexpr std::size_t LONGEST = 30;

class DynamicMomentumIndex {
  public:
    explicit DynamicMomentumIndex(std::size_t base) : base_(double(base)) {}

    std::optional<double> step(double x) {
        std::optional<double> dev;
        std::optional<double> avg_dev;
        if (moments_.update(x)) {
            dev = std::sqrt(moments_.variance());
            avg_dev = deviations_.update(*dev);
        }
        if (const auto prev = prev_.exchange(x)) changes_.push(x - *prev);
        if (!dev || !avg_dev || !changes_.full()) return std::nullopt;
        const std::size_t td = length(*dev, *avg_dev);
        double up = 0.0;
        double down = 0.0;
        // Adding 0.0 for a change of the other sign leaves a sum as it is, so
        // both sums take every change and the loop has no branch on its sign.
        for (std::size_t i = LONGEST - td; i < LONGEST; ++i) {
            const double d = changes_[i];
            up += gain_of(d);
            down += loss_of(d);
        }
        const double total = up + down;
        return total == 0.0 ? 50.0 : 100.0 * up / total;
    }
    std::size_t warmup() const { return LONGEST + 1; }

  private:
    // round(base/(dev/avg)) within [5, 30], capped while still a double, so
    // a huge or infinite ratio never reaches the integer conversion.
    std::size_t length(double dev, double avg_dev) const {
        if (!(dev > 0.0 && avg_dev > 0.0)) return LONGEST;
        double td = std::round(base_ / (dev / avg_dev));
        if (td < 5.0) td = 5.0;
        if (!(td < double(LONGEST))) td = double(LONGEST);
        return std::size_t(td);
    }

    double base_;
    MomentWindow moments_{5};
    RingSma deviations_{10};
    CappedDeque<double> changes_{LONGEST};
    Previous prev_;
};

}  // namespace

BuildResult make_dynamic_momentum_index(std::size_t base_period) {
    if (const auto error = check_period(base_period)) return std::unexpected(*error);
    return make_scalar<DynamicMomentumIndex>(base_period);
}

}  // namespace zentak::core::momentum
