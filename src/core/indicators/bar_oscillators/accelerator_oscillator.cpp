// Accelerator oscillator: the awesome oscillator less its simple average over
// the last s values.
#include "core/indicators/bar_oscillators/awesome_core.hpp"
#include "core/indicators/bar_oscillators/bar_oscillators.hpp"
#include "core/indicators/momentum/macd_core.hpp"

namespace zentak::core::bar_oscillators {
namespace {

class AcceleratorOscillator {
  public:
    AcceleratorOscillator(std::size_t fast, std::size_t slow, std::size_t signal)
        : core_(fast, slow), signal_(signal) {}

    std::optional<double> step(const Candle& bar) {
        const auto ao = core_.update(bar);
        // Bars before the awesome oscillator has a value are not fed to the average, so its window
        // only ever holds oscillator values.
        if (!ao) return std::nullopt;
        const auto average = signal_.update(*ao);
        if (!average) return std::nullopt;
        return *ao - *average;
    }
    // The oscillator's first value comes on bar max(fast, slow), and the average needs signal of
    // them: with fast 5, slow 34 and signal 5, the first output is on bar 34 + 5 − 1 = 38.
    std::size_t warmup() const { return core_.warmup() + signal_.period() - 1; }

  private:
    AwesomeCore core_;
    RingSma signal_;
};

}  // namespace

BuildResult make_accelerator_oscillator(std::size_t fast, std::size_t slow, std::size_t signal) {
    // The message is used when fast is not strictly less than slow; the signal period is checked
    // along with the two.
    if (const auto error = momentum::check_macd_periods(
            fast, slow, "AO fast period must be strictly less than slow", signal)) {
        return std::unexpected(*error);
    }
    return make_bar<AcceleratorOscillator>(fast, slow, signal);
}

}  // namespace zentak::core::bar_oscillators
