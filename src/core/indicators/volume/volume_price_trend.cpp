// Volume-price trend: the volume weighted by each relative change of the
// close, accumulated from 0.
#include "core/indicators/momentum/previous.hpp"
#include "core/indicators/volume/volume.hpp"

namespace zentak::core::volume {
namespace {

class VolumePriceTrend {
  public:
    std::optional<double> step(const Candle& bar) {
        const auto pc = previous_.exchange(bar.close);
        if (pc && *pc != 0.0) total_ += bar.volume * (bar.close - *pc) / *pc;
        return total_;
    }
    std::size_t warmup() const { return 1; }

  private:
    momentum::Previous previous_;
    double total_ = 0.0;
};

}  // namespace

BuildResult make_volume_price_trend() {
    return make_bar<VolumePriceTrend>();
}

}  // namespace zentak::core::volume
