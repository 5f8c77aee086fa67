// Trade volume index: the volume added while the close last moved up by more
// than the minimum tick and taken away while it last moved down by more.
#include <cmath>

#include "core/indicators/momentum/previous.hpp"
#include "core/indicators/volume/volume.hpp"

namespace zentak::core::volume {
namespace {

class TradeVolumeIndex {
  public:
    explicit TradeVolumeIndex(double min_tick) : min_tick_(min_tick) {}

    std::optional<double> step(const Candle& bar) {
        const auto pc = previous_.exchange(bar.close);
        if (!pc) return std::nullopt;
        const double change = bar.close - *pc;
        if (change > min_tick_) {
            direction_ = 1.0;
        } else if (change < -min_tick_) {
            direction_ = -1.0;
        }
        index_ += bar.volume * direction_;
        return index_;
    }
    std::size_t warmup() const { return 2; }

  private:
    double min_tick_;
    double direction_ = 0.0;
    double index_ = 0.0;
    momentum::Previous previous_;
};

}  // namespace

BuildResult make_trade_volume_index(double min_tick) {
    if (!(std::isfinite(min_tick) && min_tick >= 0.0)) {
        return std::unexpected(CoreError::invalid_parameter(
            "trade volume index min_tick must be finite and non-negative"));
    }
    return make_bar<TradeVolumeIndex>(min_tick);
}

}  // namespace zentak::core::volume
