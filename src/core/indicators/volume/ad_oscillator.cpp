// Williams' accumulation/distribution line against its own 13-bar average.
#include "core/indicators/volume/cumulative_lines.hpp"
#include "core/indicators/volume/volume.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::volume {
namespace {

class AdOscillator {
  public:
    std::optional<double> step(const Candle& bar) {
        const auto line = line_.update(bar);
        if (!line) return std::nullopt;
        const auto average = average_.update(*line);
        if (!average) return std::nullopt;
        return *line - *average;
    }
    // The line starts on the second bar.
    std::size_t warmup() const { return average_.period() + 1; }

  private:
    static constexpr std::size_t AVERAGE_PERIOD = 13;

    WilliamsAdLine line_;
    RingSma average_{AVERAGE_PERIOD};
};

}  // namespace

BuildResult make_ad_oscillator() {
    return make_bar<AdOscillator>();
}

}  // namespace zentak::core::volume
