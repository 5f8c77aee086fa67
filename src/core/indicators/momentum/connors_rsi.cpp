// Connors RSI: the mean of an RSI of the series, an RSI of its up/down
// streak length and the percent rank of the newest one-step return.
#include <algorithm>

#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/momentum/rsi_core.hpp"
#include "core/primitives/capped_deque.hpp"

namespace zentak::core::momentum {
namespace {

class ConnorsRsi {
  public:
    ConnorsRsi(std::size_t rsi_period, std::size_t streak_period, std::size_t rank_period)
        : rsi_(rsi_period), streak_rsi_(streak_period), returns_(rank_period) {}

    std::optional<double> step(double x) {
        const auto rsi = rsi_.update(x);
        std::optional<double> streak_rsi;
        if (const auto prev = prev_.exchange(x)) {
            if (x > *prev) {
                streak_ = std::max(streak_, 0.0) + 1.0;
            } else if (x < *prev) {
                streak_ = std::min(streak_, 0.0) - 1.0;
            } else {
                streak_ = 0.0;
            }
            streak_rsi = streak_rsi_.update(streak_);
            // A zero previous value has no return; the window keeps its last values.
            if (*prev != 0.0) returns_.push((x - *prev) / *prev);
        }
        if (!rsi || !streak_rsi || !returns_.full()) return std::nullopt;
        const double newest = returns_.back();
        std::size_t below = 0;
        returns_.for_each([&](double r) { below += r < newest; });
        const double rank = 100.0 * double(below) / double(returns_.capacity());
        return (*rsi + *streak_rsi + rank) / 3.0;
    }
    std::size_t warmup() const {
        return std::max({rsi_.warmup(), streak_rsi_.warmup() + 1, returns_.capacity() + 1});
    }

  private:
    RsiCore rsi_;
    RsiCore streak_rsi_;
    CappedDeque<double> returns_;
    double streak_ = 0.0;
    Previous prev_;
};

}  // namespace

BuildResult make_connors_rsi(std::size_t rsi_period, std::size_t streak_period,
                             std::size_t rank_period) {
    for (const std::size_t n : {rsi_period, streak_period, rank_period}) {
        if (const auto error = check_period(n)) return std::unexpected(*error);
    }
    return make_scalar<ConnorsRsi>(rsi_period, streak_period, rank_period);
}

}  // namespace zentak::core::momentum
