// Qstick: the simple average of the bodies (close − open) of the last n bars.
#include "core/indicators/bar_oscillators/bar_oscillators.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::bar_oscillators {
namespace {

class Qstick {
  public:
    explicit Qstick(std::size_t n) : bodies_(n) {}

    std::optional<double> step(const Candle& bar) { return bodies_.update(bar.close - bar.open); }
    std::size_t warmup() const { return bodies_.period(); }

  private:
    RingSma bodies_;
};

}  // namespace

BuildResult make_qstick(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<Qstick>(period);
}

}  // namespace zentak::core::bar_oscillators
