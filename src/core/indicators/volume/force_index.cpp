// Force index: the exponential average of volume times the change of the
// close.
#include "core/indicators/momentum/previous.hpp"
#include "core/indicators/volume/volume.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::volume {
namespace {

class ForceIndex {
  public:
    explicit ForceIndex(std::size_t n) : average_(n) {}

    std::optional<double> step(const Candle& bar) {
        const auto pc = previous_.exchange(bar.close);
        // The first bar only records its close, because it has no previous close to take a change
        // from.
        if (!pc) return std::nullopt;
        return average_.update(bar.volume * (bar.close - *pc));
    }
    // One bar more than the average's period, because the first change comes on the second bar.
    std::size_t warmup() const { return average_.period() + 1; }

  private:
    Ema average_;
    momentum::Previous previous_;
};

}  // namespace

BuildResult make_force_index(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<ForceIndex>(period);
}

}  // namespace zentak::core::volume
