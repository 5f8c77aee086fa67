// Intraday intensity of each bar, not accumulated.
#include "core/indicators/volume/money_flow.hpp"
#include "core/indicators/volume/volume.hpp"

namespace zentak::core::volume {
namespace {

class IntradayIntensity {
  public:
    std::optional<double> step(const Candle& bar) { return intraday_intensity(bar); }
    std::size_t warmup() const { return 1; }
};

}  // namespace

BuildResult make_intraday_intensity() {
    return make_bar<IntradayIntensity>();
}

}  // namespace zentak::core::volume
