// Twiggs money flow: Chaikin's money flow on the true range (the previous
// close widening the bar), with both flows smoothed by m + (x − m)/n.
#include <algorithm>

#include "core/indicators/momentum/previous.hpp"
#include "core/indicators/volume/volume.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::volume {
namespace {

// value + (x − value)/n.
struct IncrementRule {
    double n;

    explicit IncrementRule(std::size_t period) : n(double(period)) {}
    // For example, with n = 4, value 10 and x 18, the result is 10 + 8/4 = 12.
    double operator()(double x, double value) const { return value + (x - value) / n; }
};

using IncrementSmoother = SeededSmoother<IncrementRule>;

class TwiggsMoneyFlow {
  public:
    // Flow and volume are smoothed with the same n.
    explicit TwiggsMoneyFlow(std::size_t n) : flow_(n), volume_(n) {}

    std::optional<double> step(const Candle& bar) {
        const auto pc = previous_.exchange(bar.close);
        if (!pc) return std::nullopt;
        // The previous close widens the bar, so high 10, low 8 and previous close 7 give a range
        // from 10 down to 7.
        const double true_high = std::max(bar.high, *pc);
        const double true_low = std::min(bar.low, *pc);
        // The close's place in the range scales the volume from −volume at the low to +volume at
        // the high, and a range of zero width gives 0 instead of dividing by 0.
        const double flow = true_high > true_low ? (2.0 * bar.close - true_high - true_low) *
                                                       bar.volume / (true_high - true_low)
                                                 : 0.0;
        const auto smoothed_flow = flow_.update(flow);
        // The volume is fed on every bar, even while flow has no answer yet, so both smoothers see
        // the same bars.
        const auto smoothed_volume = volume_.update(bar.volume);
        if (!smoothed_flow) return std::nullopt;
        // A smoothed volume of 0 answers 0 instead of dividing by it.
        if (*smoothed_volume == 0.0) return 0.0;
        return *smoothed_flow / *smoothed_volume;
    }
    // The count is one more than the period, because the first bar only records the previous
    // close.
    std::size_t warmup() const { return volume_.period() + 1; }

  private:
    IncrementSmoother flow_;
    IncrementSmoother volume_;
    momentum::Previous previous_;
};

}  // namespace

BuildResult make_twiggs_money_flow(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<TwiggsMoneyFlow>(period);
}

}  // namespace zentak::core::volume
