// Ultimate oscillator: buying pressure over true range on three windows,
// weighted 4, 2 and 1.
#include <algorithm>

#include "core/indicators/range_trend/range_trend.hpp"
#include "core/primitives/guarded_sums.hpp"

namespace zentak::core::range_trend {
namespace {

class UltimateOscillator {
  public:
    // The 16·period argument is formed in std::uint64_t, so the product cannot wrap where size_t
    // is narrower.
    UltimateOscillator(std::size_t short_period, std::size_t middle_period, std::size_t long_period)
        : windows_{Window(short_period, 16 * std::uint64_t(short_period)),
                   Window(middle_period, 16 * std::uint64_t(middle_period)),
                   Window(long_period, 16 * std::uint64_t(long_period))} {}

    std::optional<double> step(const Candle& bar) {
        // Pressure and range both need a previous close, so the first bar only records it.
        if (!has_previous_) {
            previous_close_ = bar.close;
            has_previous_ = true;
            return std::nullopt;
        }
        // With a previous close of 10 and a bar of high 12, low 9 and close 11: floor 9, pressure
        // 2, range 3.
        const double floor = std::min(bar.low, previous_close_);
        const double pressure = bar.close - floor;
        const double range = std::max(bar.high, previous_close_) - floor;
        previous_close_ = bar.close;
        for (Window& window : windows_) window.push({pressure, range});
        // Answers once the third window, built from long_period, is full.
        if (!windows_[2].full()) return std::nullopt;
        // The weights 4, 2 and 1 sum to 7, so averages in [0, 1] give a result in [0, 100].
        return 100.0 * (4.0 * average(0) + 2.0 * average(1) + average(2)) / 7.0;
    }
    // One more than the long period, for the first bar, which pushes nothing.
    std::size_t warmup() const { return windows_[2].period() + 1; }

  private:
    // (buying pressure, true range) pairs.
    using Window = GuardedWindowSums<2>;

    double average(std::size_t i) {
        const double range = windows_[i].settled(1);
        // When the range sum is zero (flat bars), 0.5 is used, the middle of the range.
        return range == 0.0 ? 0.5 : windows_[i].sum(0) / range;
    }

    std::array<Window, 3> windows_;
    double previous_close_ = 0.0;
    bool has_previous_ = false;
};

}  // namespace

BuildResult make_ultimate_oscillator(std::size_t short_period, std::size_t middle_period,
                                     std::size_t long_period) {
    for (const std::size_t n : {short_period, middle_period, long_period}) {
        if (const auto error = check_period(n)) return std::unexpected(*error);
    }
    return make_bar<UltimateOscillator>(short_period, middle_period, long_period);
}

}  // namespace zentak::core::range_trend
