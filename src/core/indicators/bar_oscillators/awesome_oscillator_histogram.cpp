// Awesome oscillator histogram: the awesome oscillator less its value c bars
// earlier.
#include "core/indicators/bar_oscillators/awesome_core.hpp"
#include "core/indicators/bar_oscillators/bar_oscillators.hpp"
#include "core/indicators/momentum/macd_core.hpp"
#include "core/primitives/capped_deque.hpp"

namespace zentak::core::bar_oscillators {
namespace {

class AwesomeOscillatorHistogram {
  public:
    AwesomeOscillatorHistogram(std::size_t fast, std::size_t slow, std::size_t lag)
        : core_(fast, slow), values_(lag + 1) {}

    std::optional<double> step(const Candle& bar) {
        const auto ao = core_.update(bar);
        if (!ao) return std::nullopt;
        values_.push(*ao);
        // The first lag oscillator values only fill the deque; the output starts with the (lag +
        // 1)-th.
        if (!values_.full()) return std::nullopt;
        return *ao - values_.front();
    }
    // With fast 5, slow 34 and lag 1, the first value is on bar 34 + 2 − 1 = 35.
    std::size_t warmup() const { return core_.warmup() + values_.capacity() - 1; }

  private:
    AwesomeCore core_;
    CappedDeque<double> values_;  // the last c + 1 values, the one c bars earlier first
};

}  // namespace

BuildResult make_awesome_oscillator_histogram(std::size_t fast, std::size_t slow, std::size_t lag) {
    if (const auto error = momentum::check_macd_periods(
            fast, slow, "AwesomeOscillatorHistogram fast must be strictly less than slow", lag)) {
        return std::unexpected(*error);
    }
    return make_bar<AwesomeOscillatorHistogram>(fast, slow, lag);
}

}  // namespace zentak::core::bar_oscillators
