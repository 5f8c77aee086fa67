// Hurst channel: the simple average of the closes with bands the last n bars'
// high-low range, times a multiplier, either side.
#include "core/indicators/bands/bands.hpp"
#include "core/indicators/bands/channel_extremes.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::bands {
namespace {

class HurstChannel {
  public:
    static constexpr auto fields = BAND_OUTPUTS;

    HurstChannel(std::size_t n, double multiplier)
        : sma_(n), extremes_(n), multiplier_(multiplier) {}

    std::optional<std::array<double, 3>> step(const Candle& bar) {
        const auto middle = sma_.update(bar.close);
        const auto c = extremes_.update(bar);
        if (!middle) return std::nullopt;
        const double w = (c->highest - c->lowest) * multiplier_;
        return std::array{*middle + w, *middle, *middle - w};
    }
    std::size_t warmup() const { return sma_.period(); }

  private:
    RingSma sma_;
    ChannelExtremes extremes_;
    double multiplier_;
};

}  // namespace

BuildResult make_hurst_channel(std::size_t period, double multiplier) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<HurstChannel>(period, multiplier);
}

}  // namespace zentak::core::bands
