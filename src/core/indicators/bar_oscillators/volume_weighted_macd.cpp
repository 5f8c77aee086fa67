// Volume-weighted MACD: the fast volume-weighted average of the close less
// the slow one, its exponential signal line and their difference.
#include "core/indicators/bar_oscillators/bar_oscillators.hpp"
#include "core/indicators/momentum/macd_core.hpp"
#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/volume/vwma.hpp"

namespace zentak::core::bar_oscillators {
namespace {

class VolumeWeightedMacd {
  public:
    static constexpr auto fields = momentum::MACD_OUTPUTS;

    VolumeWeightedMacd(std::size_t fast, std::size_t slow, std::size_t signal)
        : fast_(fast), slow_(slow), signal_(signal) {}

    // Both averages are stepped on every bar before the check, so neither misses a bar while the
    // other warms up.
    std::optional<std::array<double, 3>> step(const Candle& bar) {
        const auto fast = fast_.step(bar);
        const auto slow = slow_.step(bar);
        if (!fast || !slow) return std::nullopt;
        // The returned triple, or none while the signal line is still warming up, comes straight
        // from signal_.
        return signal_.update(*fast - *slow);
    }
    // The signal line's first input arrives on the slow average's first value, so it needs its
    // period less one more bar: a slow warm-up of 26 with a signal of 9 gives 34.
    std::size_t warmup() const { return slow_.warmup() + signal_.period() - 1; }

  private:
    volume::Vwma fast_;
    volume::Vwma slow_;
    momentum::SignalLine signal_;
};

}  // namespace

BuildResult make_volume_weighted_macd(std::size_t fast, std::size_t slow, std::size_t signal) {
    // The check is given this wording for the rule that fast must stay below slow.
    if (const auto error = momentum::check_macd_periods(
            fast, slow, "fast period must be strictly less than slow period", signal)) {
        return std::unexpected(*error);
    }
    return make_bar<VolumeWeightedMacd>(fast, slow, signal);
}

}  // namespace zentak::core::bar_oscillators
