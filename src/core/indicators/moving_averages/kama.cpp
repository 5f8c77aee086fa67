// Kaufman adaptive moving average: the smoothing constant follows the
// efficiency ratio (net move over path length) of the last er_period changes.
#include <cmath>

#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/primitives/capped_deque.hpp"

namespace zentak::core::moving_averages {
namespace {

class Kama {
  public:
    Kama(std::size_t er_period, std::size_t fast, std::size_t slow)
        : window_(er_period + 1),
          fast_sc_(2.0 / (double(fast) + 1.0)),
          slow_sc_(2.0 / (double(slow) + 1.0)) {}

    std::optional<double> step(double x) {
        window_.push(x);
        if (!window_.full()) return std::nullopt;
        const double oldest = window_.front();
        const double direction = std::fabs(x - oldest);
        double volatility = 0.0;
        double previous = oldest;
        window_.for_each([&](double v) {
            volatility += std::fabs(v - previous);
            previous = v;
        });
        const double er = volatility != 0.0 ? direction / volatility : 0.0;
        const double root = (fast_sc_ - slow_sc_) * er + slow_sc_;
        const double sc = root * root;
        const double prev = has_value_ ? value_ : oldest;
        value_ = sc * (x - prev) + prev;
        has_value_ = true;
        return value_;
    }
    std::size_t warmup() const { return window_.capacity(); }

  private:
    CappedDeque<double> window_;
    double fast_sc_;
    double slow_sc_;
    double value_ = 0.0;
    bool has_value_ = false;
};

}  // namespace

BuildResult make_kama(std::size_t er_period, std::size_t fast, std::size_t slow) {
    if (er_period == 0 || fast == 0 || slow == 0) return std::unexpected(CoreError::zero_period());
    if (fast >= slow) {
        return std::unexpected(
            CoreError::invalid_period("KAMA fast period must be strictly less than slow"));
    }
    // The window holds er_period + 1 values, so it gets the common upper limit.
    if (er_period > MAX_PERIOD) return std::unexpected(CoreError::invalid_period(PERIOD_TOO_LONG));
    return make_scalar<Kama>(er_period, fast, slow);
}

}  // namespace zentak::core::moving_averages
