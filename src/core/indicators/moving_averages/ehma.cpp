// Exponential Hull average: EMA(s) of 2·EMA(h) − EMA(n).
#include "core/indicators/moving_averages/hull.hpp"
#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::moving_averages {
namespace {

// The half and full EMAs both take every input. Their difference 2·half − full is fed to a third
// EMA with the smoothing period.
class Ehma {
  public:
    explicit Ehma(std::size_t n, HullPeriods p)
        : half_(p.half), full_(n), smooth_(p.smoothing), warmup_(p.warmup(n)) {}

    std::optional<double> step(double x) {
        const auto half = half_.update(x);
        // The full EMA is stepped on every input for its state alone; its value is read only once
        // it reports being seeded.
        full_.update(x);
        if (!half || !full_.seeded()) return std::nullopt;
        const double d = 2.0 * *half - full_.value();
        // An overflowing difference is kept out of smooth_, so that EMA's state is not spoiled.
        if (!std::isfinite(d)) return std::nullopt;
        return smooth_.update(d);
    }
    // This is n + s − 1; for example, n = 16 gives s = 4 and a warmup of 19.
    std::size_t warmup() const { return warmup_; }

  private:
    Ema half_;
    Ema full_;
    Ema smooth_;
    std::size_t warmup_;
};

}  // namespace

BuildResult make_ehma(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<Ehma>(period, HullPeriods(period));
}

}  // namespace zentak::core::moving_averages
