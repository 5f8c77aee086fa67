// Chaikin oscillator: a fast exponential average of the accumulation/
// distribution line less a slow one.
#include <cmath>

#include "core/indicators/momentum/macd_core.hpp"
#include "core/indicators/volume/cumulative_lines.hpp"
#include "core/indicators/volume/fast_slow.hpp"
#include "core/indicators/volume/volume.hpp"

namespace zentak::core::volume {
namespace {

class ChaikinOscillator {
  public:
    ChaikinOscillator(std::size_t fast, std::size_t slow) : averages_(fast, slow) {}

    std::optional<double> step(const Candle& bar) {
        // The line exists from the first bar, because it starts at 0.
        const double line = line_.update(bar);
        // A non-finite line is never fed to the averages, and that bar answers nothing.
        if (!std::isfinite(line)) return std::nullopt;
        return averages_.update(line);
    }
    // Adds no extra bar to the averages' warmup, because the line needs no previous bar.
    std::size_t warmup() const { return averages_.warmup(); }

  private:
    AccumulationDistribution line_;
    momentum::MacdCore averages_;
};

}  // namespace

BuildResult make_chaikin_oscillator(std::size_t fast, std::size_t slow) {
    // Checks fast, then slow, against the common period limits, then refuses fast >= slow with
    // this message.
    if (const auto error = check_fast_slow(fast, slow, "Chaikin Oscillator needs fast < slow")) {
        return std::unexpected(*error);
    }
    return make_bar<ChaikinOscillator>(fast, slow);
}

}  // namespace zentak::core::volume
