// Smoothed Heikin-Ashi: the Heikin-Ashi candles of the exponential averages
// of the open, high, low and close.
#include "core/indicators/bar_oscillators/bar_oscillators.hpp"
#include "core/indicators/bar_oscillators/heikin_ashi_candles.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::bar_oscillators {
namespace {

// Each bar's open, high, low and close go through their own exponential average, and once all four
// have values they are joined into one candle that is handed to candles_.
class SmoothedHeikinAshi {
  public:
    static constexpr auto fields = HEIKIN_ASHI_OUTPUTS;

    explicit SmoothedHeikinAshi(std::size_t n) : open_(n), high_(n), low_(n), close_(n) {}

    // All four averages are updated before any is tested, so none of them skips a bar while
    // another is still warming up.
    std::optional<std::array<double, 4>> step(const Candle& bar) {
        const auto open = open_.update(bar.open);
        const auto high = high_.update(bar.high);
        const auto low = low_.update(bar.low);
        const auto close = close_.update(bar.close);
        if (!open || !high || !low || !close) return std::nullopt;
        // Copied from the bar so any other Candle fields pass through; only the four prices are
        // replaced.
        Candle smoothed = bar;
        smoothed.open = *open;
        smoothed.high = *high;
        smoothed.low = *low;
        smoothed.close = *close;
        const auto c = candles_.update(smoothed);
        return std::array{c.open, c.high, c.low, c.close};
    }
    // candles_ answers on the same call it is fed, so only the averages delay the first output.
    std::size_t warmup() const { return open_.period(); }

  private:
    Ema open_;
    Ema high_;
    Ema low_;
    Ema close_;
    HeikinAshiCandles candles_;
};

}  // namespace

BuildResult make_smoothed_heikin_ashi(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<SmoothedHeikinAshi>(period);
}

}  // namespace zentak::core::bar_oscillators
