// Volume RSI: the relative strength of the volume on up-closes against the
// volume on down-closes, each under Wilder's smoothing.
#include "core/indicators/momentum/previous.hpp"
#include "core/indicators/momentum/rsi_core.hpp"
#include "core/indicators/volume/volume.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::volume {
namespace {

class VolumeRsi {
  public:
    explicit VolumeRsi(std::size_t n) : averages_(n), rule_(n) {}

    std::optional<double> step(const Candle& bar) {
        const auto pc = previous_.exchange(bar.close);
        if (!pc) return std::nullopt;
        const double up = bar.close > *pc ? bar.volume : 0.0;
        const double down = bar.close < *pc ? bar.volume : 0.0;
        if (!averages_.update(up, down, rule_)) return std::nullopt;
        return averages_.strength();
    }
    std::size_t warmup() const { return averages_.period() + 1; }

  private:
    momentum::GainLossAverages averages_;
    WilderRule rule_;
    momentum::Previous previous_;
};

}  // namespace

BuildResult make_volume_rsi(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<VolumeRsi>(period);
}

}  // namespace zentak::core::volume
