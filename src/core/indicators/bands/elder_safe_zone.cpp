// Elder's SafeZone stop: a multiple of the average penetration of the
// previous bar's low (long) or high (short) beyond the bar's own, counting
// only the bars that penetrated.
#include <algorithm>
#include <cstdint>

#include "core/indicators/bands/bands.hpp"
#include "core/indicators/bands/flipping_stop.hpp"
#include "core/indicators/range_trend/previous_bar.hpp"
#include "core/primitives/guarded_sums.hpp"

namespace zentak::core::bands {
namespace {

class ElderSafeZone {
  public:
    static constexpr auto fields = STOP_OUTPUTS;

    ElderSafeZone(std::size_t n, double multiplier)
        : penetrations_(n, 16 * static_cast<std::uint64_t>(n)), multiplier_(multiplier) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        const bool first = !previous_.exists;
        const double down = std::max(previous_.low - bar.low, 0.0);
        const double up = std::max(bar.high - previous_.high, 0.0);
        previous_.remember(bar);
        if (first) return std::nullopt;
        penetrations_.push({down, up, down > 0.0 ? 1.0 : 0.0, up > 0.0 ? 1.0 : 0.0});
        if (!penetrations_.full()) return std::nullopt;
        const double below = bar.low - multiplier_ * average(DOWN);
        const double above = bar.high + multiplier_ * average(UP);
        if (!stop_.started()) {
            stop_.start(true, below);
        } else if (stop_.long_side()) {
            stop_.update(bar.close, below, above);
        } else {
            stop_.update(bar.close, above, below);
        }
        return stop_.value();
    }
    std::size_t warmup() const { return penetrations_.period() + 1; }

  private:
    static constexpr std::size_t DOWN = 0;
    static constexpr std::size_t UP = 1;

    // The sum of one side's penetrations over the count of those above 0.
    // The sum is settled first: while the window's penetrations are small
    // beside ones that have left it, the running sum may be mostly residue.
    double average(std::size_t side) {
        const double count = penetrations_.sum(side + 2);
        return count > 0.0 ? penetrations_.settled(side) / count : 0.0;
    }

    range_trend::PreviousBar previous_;
    // Down and up penetrations, and 1 for each that is above 0.
    GuardedWindowSums<4> penetrations_;
    double multiplier_;
    FlippingStop stop_;
};

}  // namespace

BuildResult make_elder_safe_zone(std::size_t period, double multiplier) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<ElderSafeZone>(period, multiplier);
}

}  // namespace zentak::core::bands
