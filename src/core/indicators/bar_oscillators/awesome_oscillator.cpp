// Awesome oscillator: the fast simple average of the median price less the
// slow one.
#include "core/indicators/bar_oscillators/awesome_core.hpp"
#include "core/indicators/bar_oscillators/bar_oscillators.hpp"
#include "core/indicators/momentum/macd_core.hpp"

namespace zentak::core::bar_oscillators {
namespace {

class AwesomeOscillator {
  public:
    AwesomeOscillator(std::size_t fast, std::size_t slow) : core_(fast, slow) {}

    // Values start on bar max(fast, slow), once both simple averages of the median price have
    // filled.
    std::optional<double> step(const Candle& bar) { return core_.update(bar); }
    std::size_t warmup() const { return core_.warmup(); }

  private:
    AwesomeCore core_;
};

}  // namespace

BuildResult make_awesome_oscillator(std::size_t fast, std::size_t slow) {
    // The same check as the accelerator oscillator, with no signal period.
    if (const auto error = momentum::check_macd_periods(
            fast, slow, "AO fast period must be strictly less than slow")) {
        return std::unexpected(*error);
    }
    return make_bar<AwesomeOscillator>(fast, slow);
}

}  // namespace zentak::core::bar_oscillators
