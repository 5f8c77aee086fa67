// Stochastic momentum index: the close's distance from the midpoint of the
// last n bars' range against half that range, each smoothed by two
// exponential averages in series, in percent.
#include "core/indicators/bar_oscillators/bar_oscillators.hpp"
#include "core/indicators/bar_oscillators/periods.hpp"
#include "core/indicators/bar_oscillators/repeat_last.hpp"
#include "core/primitives/high_low_window.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::bar_oscillators {
namespace {

class Smi {
  public:
    Smi(std::size_t n, std::size_t a, std::size_t b)
        : extremes_(n), relative_a_(a), range_a_(a), relative_b_(b), range_b_(b), n_(n) {}

    std::optional<double> step(const Candle& bar) {
        extremes_.update(bar.high, bar.low);
        if (seen_ < n_ && ++seen_ < n_) return std::nullopt;
        const double highest = extremes_.highest();
        const double lowest = extremes_.lowest();
        const auto relative = relative_a_.update(bar.close - midpoint(highest, lowest));
        const auto range = range_a_.update(highest - lowest);
        if (!relative || !range) return std::nullopt;
        const auto smoothed_relative = relative_b_.update(*relative);
        const auto smoothed_range = range_b_.update(*range);
        if (!smoothed_relative || !smoothed_range) return std::nullopt;
        if (*smoothed_range <= 0.0) return last_.repeat();
        return last_.fresh(100.0 * *smoothed_relative / (0.5 * *smoothed_range));
    }
    std::size_t warmup() const { return n_ + relative_a_.period() + relative_b_.period() - 2; }

  private:
    HighLowWindow extremes_;
    Ema relative_a_;
    Ema range_a_;
    Ema relative_b_;
    Ema range_b_;
    RepeatLast last_;
    std::size_t n_;
    std::size_t seen_ = 0;
};

}  // namespace

BuildResult make_smi(std::size_t window, std::size_t first_smoothing,
                     std::size_t second_smoothing) {
    // The window is held to the limit like the smoothings: it is a window of
    // bars, and the warm-up n + a + b - 2 must not overflow.
    if (const auto error = check_periods({window, first_smoothing, second_smoothing})) {
        return std::unexpected(*error);
    }
    return make_bar<Smi>(window, first_smoothing, second_smoothing);
}

}  // namespace zentak::core::bar_oscillators
