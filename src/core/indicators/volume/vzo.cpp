// Volume zone oscillator: the exponential average of the volume signed by
// the close's direction, as a percentage of the average volume.
#include "core/indicators/momentum/previous.hpp"
#include "core/indicators/volume/money_flow.hpp"
#include "core/indicators/volume/volume.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::volume {
namespace {

class Vzo {
  public:
    explicit Vzo(std::size_t n) : signed_(n), volume_(n) {}

    std::optional<double> step(const Candle& bar) {
        const auto pc = previous_.exchange(bar.close);
        if (!pc) return std::nullopt;
        const auto signed_volume = signed_.update(close_direction(bar.close, *pc) * bar.volume);
        const auto volume = volume_.update(bar.volume);
        if (!signed_volume) return std::nullopt;
        if (*volume == 0.0) return 0.0;
        return 100.0 * *signed_volume / *volume;
    }
    std::size_t warmup() const { return volume_.period() + 1; }

  private:
    Ema signed_;
    Ema volume_;
    momentum::Previous previous_;
};

}  // namespace

BuildResult make_vzo(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<Vzo>(period);
}

}  // namespace zentak::core::volume
