// Vortex indicator: the upward and downward vortex movements over the true
// range, summed over the last n bars.
#include "core/indicators/range_trend/previous_bar.hpp"
#include "core/indicators/range_trend/range_trend.hpp"
#include "core/primitives/guarded_sums.hpp"
#include "core/primitives/true_range.hpp"

namespace zentak::core::range_trend {
namespace {

class Vortex {
  public:
    static constexpr auto fields = VORTEX_OUTPUTS;

    explicit Vortex(std::size_t n) : sums_(n, 16 * std::uint64_t(n)) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        // Each movement needs the previous bar, so the first bar is only remembered.
        if (!previous_.exists) {
            previous_.remember(bar);
            return std::nullopt;
        }
        // The order fixes the indices read below: 0 is the upward movement, 1 the downward
        // movement and 2 the true range against the previous close.
        sums_.push({std::fabs(bar.high - previous_.low), std::fabs(bar.low - previous_.high),
                    true_range(bar, previous_.close)});
        // Remembered after the push, so the next bar is measured against this one.
        previous_.remember(bar);
        if (!sums_.full()) return std::nullopt;
        const double range = sums_.settled(2);
        // A zero range sum (flat bars) answers 0 for both components instead of dividing.
        if (range == 0.0) return std::array{0.0, 0.0};
        return std::array{sums_.sum(0) / range, sums_.sum(1) / range};
    }
    // One more than the period, for the first bar, which pushes nothing.
    std::size_t warmup() const { return sums_.period() + 1; }

  private:
    GuardedWindowSums<3> sums_;
    PreviousBar previous_;
};

}  // namespace

BuildResult make_vortex(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<Vortex>(period);
}

}  // namespace zentak::core::range_trend
