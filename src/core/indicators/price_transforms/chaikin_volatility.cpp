// Chaikin volatility: the percentage change, over m bars, of the exponential
// average of the bars' high-low ranges.
#include "core/indicators/price_transforms/price_transforms.hpp"
#include "core/primitives/capped_deque.hpp"
#include "core/primitives/period.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::price_transforms {
namespace {

// The EMA of each bar's range feeds a ring of m + 1 averages, so the front of a full ring is the
// average from m bars before the newest.
class ChaikinVolatility {
  public:
    ChaikinVolatility(std::size_t e, std::size_t m) : average_(e), averages_(m + 1) {}

    std::optional<double> step(const Candle& bar) {
        const auto average = average_.update(bar.high - bar.low);
        if (!average) return std::nullopt;
        averages_.push(*average);
        if (!averages_.full()) return std::nullopt;
        const double earlier = averages_.front();
        // An earlier average of 0 answers 0 instead of dividing by zero.
        return earlier == 0.0 ? 0.0 : 100.0 * (*average - earlier) / earlier;
    }
    // For e = 10 and m = 10 this gives 10 + 11 − 1 = 20 bars.
    std::size_t warmup() const { return average_.period() + averages_.capacity() - 1; }

  private:
    Ema average_;
    CappedDeque<double> averages_;
};

}  // namespace

// The EMA period and the lag are each checked with check_period, in that order.
BuildResult make_chaikin_volatility(std::size_t ema_period, std::size_t lag) {
    if (const auto error = check_period(ema_period)) return std::unexpected(*error);
    if (const auto error = check_period(lag)) return std::unexpected(*error);
    return make_bar<ChaikinVolatility>(ema_period, lag);
}

}  // namespace zentak::core::price_transforms
