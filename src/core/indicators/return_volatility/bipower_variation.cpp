// Bipower variation: π/2 times the sum of |r(i)·r(i − 1)| over the adjacent
// pairs of the last n log returns.
#include <cmath>

#include "core/indicators/return_volatility/log_returns.hpp"
#include "core/indicators/return_volatility/return_volatility.hpp"
#include "core/primitives/capped_deque.hpp"

namespace zentak::core::return_volatility {
namespace {

class BipowerVariation {
  public:
    explicit BipowerVariation(std::size_t n) : window_(n) {}

    std::optional<double> step(double x) {
        const auto r = returns_.next(x);
        if (!r) return std::nullopt;
        // The pair that leaves with the oldest return: it and its successor.
        const double leaving = window_.full() ? std::fabs(window_[0] * window_[1]) : 0.0;
        if (window_.size() > 0) sum_ += std::fabs(*r * window_.back());
        const bool evicts = window_.push(*r).has_value();
        if (evicts) sum_ -= leaving;
        if (++since_recompute_ >= window_.capacity()) recompute();
        if (!window_.full()) return std::nullopt;
        return 1.5707963267948966 * (sum_ > 0.0 ? sum_ : 0.0);
    }
    std::size_t warmup() const { return window_.capacity() + 1; }

  private:
    void recompute() {
        double sum = 0.0;
        for (std::size_t i = 1; i < window_.size(); ++i)
            sum += std::fabs(window_[i] * window_[i - 1]);
        sum_ = sum;
        since_recompute_ = 0;
    }

    LogReturns returns_;
    CappedDeque<double> window_;
    double sum_ = 0.0;
    std::size_t since_recompute_ = 0;
};

}  // namespace

BuildResult make_bipower_variation(std::size_t period) {
    if (const auto error =
            check_period_at_least(period, 2, "bipower variation period must be >= 2")) {
        return std::unexpected(*error);
    }
    return make_scalar<BipowerVariation>(period);
}

}  // namespace zentak::core::return_volatility
