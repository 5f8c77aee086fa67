// Heikin-Ashi candles of the bars.
#include "core/indicators/bar_oscillators/bar_oscillators.hpp"
#include "core/indicators/bar_oscillators/heikin_ashi_candles.hpp"

namespace zentak::core::bar_oscillators {
namespace {

class HeikinAshi {
  public:
    static constexpr auto fields = HEIKIN_ASHI_OUTPUTS;

    // Every bar yields a candle, so output starts on the first bar.
    std::optional<std::array<double, 4>> step(const Candle& bar) {
        const auto c = candles_.update(bar);
        return std::array{c.open, c.high, c.low, c.close};
    }
    std::size_t warmup() const { return 1; }

  private:
    HeikinAshiCandles candles_;
};

}  // namespace

BuildResult make_heikin_ashi() {
    return make_bar<HeikinAshi>();
}

}  // namespace zentak::core::bar_oscillators
