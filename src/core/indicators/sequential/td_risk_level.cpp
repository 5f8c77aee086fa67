// TD Risk Level: the lowest low of a completed buy setup less that bar's true
// range (buy_risk), and the highest high of a completed sell setup plus its
// true range (sell_risk).
#include <cmath>
#include <limits>

#include "core/indicators/sequential/sequential.hpp"
#include "core/indicators/sequential/setup_count.hpp"
#include "core/primitives/capped_deque.hpp"
#include "core/primitives/true_range.hpp"

namespace zentak::core::sequential {
namespace {

class TdRiskLevel {
  public:
    static constexpr auto fields = TD_RISK_LEVEL_OUTPUTS;

    TdRiskLevel(std::size_t a, std::size_t setup_length) : closes_(a), setup_(setup_length) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        // Every bar is the previous one of the next, the warm-up bars too.
        const double range = ranges_.update(bar);
        const auto earlier = closes_.push(bar.close);
        if (!earlier) return std::nullopt;
        // A run starts where its count is 0; within it only a strictly more
        // extreme bar takes over, so the earliest of equal extremes stays.
        if (bar.close < *earlier) {
            if (setup_.buy() == 0 || bar.low < lowest_) {
                lowest_ = bar.low;
                lowest_range_ = range;
            }
        } else if (bar.close > *earlier) {
            if (setup_.sell() == 0 || bar.high > highest_) {
                highest_ = bar.high;
                highest_range_ = range;
            }
        }
        setup_.step(bar.close, *earlier);
        if (setup_.buy_complete()) {
            buy_risk_ = lowest_ - lowest_range_;
        } else if (setup_.sell_complete()) {
            sell_risk_ = highest_ + highest_range_;
        }
        if (!defined_ && !setup_.buy_complete() && !setup_.sell_complete()) return std::nullopt;
        defined_ = true;
        return std::array{buy_risk_, sell_risk_};
    }
    std::size_t warmup() const { return closes_.capacity() + 1; }

  private:
    static constexpr double UNSET = std::numeric_limits<double>::quiet_NaN();

    TrueRangeStream ranges_;
    CappedDeque<double> closes_;
    SetupCount setup_;
    double lowest_ = 0.0;
    double lowest_range_ = 0.0;
    double highest_ = 0.0;
    double highest_range_ = 0.0;
    double buy_risk_ = UNSET;
    double sell_risk_ = UNSET;
    bool defined_ = false;
};

}  // namespace

BuildResult make_td_risk_level(std::size_t lookback, std::size_t setup_length) {
    if (const auto error = check_counts({lookback, setup_length}, {lookback})) {
        return std::unexpected(*error);
    }
    return make_bar<TdRiskLevel>(lookback, setup_length);
}

}  // namespace zentak::core::sequential
