// Pretty good oscillator: the close's distance from its simple average over
// the last n bars, in units of the exponential average of the true range.
#include "core/indicators/bar_oscillators/bar_oscillators.hpp"
#include "core/indicators/bar_oscillators/repeat_last.hpp"
#include "core/primitives/smoothers.hpp"
#include "core/primitives/true_range.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::bar_oscillators {
namespace {

class Pgo {
  public:
    explicit Pgo(std::size_t n) : closes_(n), range_(n) {}

    std::optional<double> step(const Candle& bar) {
        const auto mean = closes_.update(bar.close);
        const auto range = range_.update(ranges_.update(bar));
        if (!mean || !range) return std::nullopt;
        if (*range <= 0.0) return last_.repeat();
        return last_.fresh((bar.close - *mean) / *range);
    }
    std::size_t warmup() const { return closes_.period(); }

  private:
    RingSma closes_;
    TrueRangeStream ranges_;
    Ema range_;
    RepeatLast last_;
};

}  // namespace

BuildResult make_pgo(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<Pgo>(period);
}

}  // namespace zentak::core::bar_oscillators
