// Heikin-Ashi oscillator: the exponential average of the Heikin-Ashi bodies.
#include "core/indicators/bar_oscillators/bar_oscillators.hpp"
#include "core/indicators/bar_oscillators/heikin_ashi_candles.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::bar_oscillators {
namespace {

class HeikinAshiOscillator {
  public:
    explicit HeikinAshiOscillator(std::size_t n) : bodies_(n) {}

    std::optional<double> step(const Candle& bar) {
        // The candles are updated on every bar, even while the average warms, so each open chains
        // from the true previous candle.
        const auto candle = candles_.update(bar);
        return bodies_.update(candle.close - candle.open);
    }
    // The output begins once the exponential average of the bodies has its first value, on the bar
    // its period gives.
    std::size_t warmup() const { return bodies_.period(); }

  private:
    HeikinAshiCandles candles_;
    Ema bodies_;
};

}  // namespace

BuildResult make_heikin_ashi_oscillator(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<HeikinAshiOscillator>(period);
}

}  // namespace zentak::core::bar_oscillators
