// Wave PM: how large the squared move over `period` inputs is against its
// own exponential average, 1 − exp(−m/(2·D)), smoothed and in percent.
#include <cmath>

#include "core/indicators/momentum/lookback.hpp"
#include "core/indicators/momentum/momentum.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::momentum {
namespace {

// Squares the move over `period` inputs and keeps an EMA of those squares as the power. It then
// maps each new square against that power into [0, 1), smooths the result and scales it to
// percent.
class WavePm {
  public:
    WavePm(std::size_t period, std::size_t smoothing)
        : lookback_(period), power_(period), smoothed_(smoothing) {}

    std::optional<double> step(double x) {
        // Until the lookback yields the input from `period` steps earlier there is no move, and
        // nothing is output.
        const auto old = lookback_.push(x);
        if (!old) return std::nullopt;
        const double d = x - *old;
        const double m = d * d;
        // An overflowing square is dropped before either EMA sees it, so both keep their state.
        if (!std::isfinite(m)) return std::nullopt;
        const auto power = power_.update(m);
        if (!power) return std::nullopt;
        // When m equals 2·power, v = 1 − e⁻¹ ≈ 0.632. A power of zero, which comes from all-zero
        // moves, gives 0 instead of 0/0.
        const double v = *power <= 0.0 ? 0.0 : 1.0 - std::exp(-m / (2.0 * *power));
        const auto smoothed = smoothed_.update(v);
        if (!smoothed) return std::nullopt;
        return 100.0 * *smoothed;
    }
    // The three stages run one after another, so their warmups add up. For example, period 10 and
    // smoothing 3 give 22.
    std::size_t warmup() const { return 2 * lookback_.period() + smoothed_.period() - 1; }

  private:
    Lookback lookback_;
    Ema power_;
    Ema smoothed_;
};

}  // namespace

BuildResult make_wave_pm(std::size_t period, std::size_t smoothing) {
    for (const std::size_t n : {period, smoothing}) {
        if (const auto error = check_period(n)) return std::unexpected(*error);
    }
    return make_scalar<WavePm>(period, smoothing);
}

}  // namespace zentak::core::momentum
