// Kase permission stochastic: the raw stochastic of the close in the last n
// bars' range, smoothed by one exponential average (fast) and that again by a
// second (slow).
#include "core/indicators/bar_oscillators/bar_oscillators.hpp"
#include "core/indicators/bar_oscillators/periods.hpp"
#include "core/primitives/high_low_window.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::bar_oscillators {
namespace {

class KasePermissionStochastic {
  public:
    static constexpr auto fields = KASE_PERMISSION_OUTPUTS;

    KasePermissionStochastic(std::size_t n, std::size_t m)
        : extremes_(n), fast_(m), slow_(m), n_(n) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        extremes_.update(bar.high, bar.low);
        // seen_ counts up to n and then stops, and the short-circuit skips the increment after
        // that, so only the first n − 1 bars return nothing.
        if (seen_ < n_ && ++seen_ < n_) return std::nullopt;
        const double highest = extremes_.highest();
        const double lowest = extremes_.lowest();
        // With high 110, low 100 and close 105 the raw value is 50; a flat window also gives 50
        // rather than dividing by zero.
        const double raw =
            highest > lowest ? 100.0 * (bar.close - lowest) / (highest - lowest) : 50.0;
        const auto fast = fast_.update(raw);
        // The slow average is fed only once the fast one has values, so it smooths only fast
        // values.
        if (!fast) return std::nullopt;
        const auto slow = slow_.update(*fast);
        if (!slow) return std::nullopt;
        return std::array{*fast, *slow};
    }
    // The raw value starts on bar n, the fast average m − 1 bars later and the slow one m − 1
    // after that: n 10 and m 3 give bar 14.
    std::size_t warmup() const { return n_ + 2 * fast_.period() - 2; }

  private:
    HighLowWindow extremes_;
    Ema fast_;
    Ema slow_;
    std::size_t n_;
    std::size_t seen_ = 0;
};

}  // namespace

BuildResult make_kase_permission_stochastic(std::size_t window, std::size_t smoothing) {
    if (const auto error = check_periods({window, smoothing})) return std::unexpected(*error);
    return make_bar<KasePermissionStochastic>(window, smoothing);
}

}  // namespace zentak::core::bar_oscillators
