// Hull moving average: WMA(s) of 2·WMA(h) − WMA(n).
#include "core/indicators/moving_averages/hull.hpp"
#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/primitives/weighted_ring.hpp"

namespace zentak::core::moving_averages {
namespace {

class Hma {
  public:
    explicit Hma(std::size_t n, HullPeriods p)
        : half_(p.half), full_(n), smooth_(p.smoothing), warmup_(p.warmup(n)) {}

    std::optional<double> step(double x) {
        const auto half = half_.update(x);
        const auto full = full_.update(x);
        if (!half || !full) return std::nullopt;
        // Only an overflow makes this non-finite; it must not enter the window.
        const double d = 2.0 * *half - *full;
        if (!std::isfinite(d)) return std::nullopt;
        return smooth_.update(d);
    }
    std::size_t warmup() const { return warmup_; }

  private:
    WeightedRing half_;
    WeightedRing full_;
    WeightedRing smooth_;
    std::size_t warmup_;
};

}  // namespace

BuildResult make_hma(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<Hma>(period, HullPeriods(period));
}

}  // namespace zentak::core::moving_averages
