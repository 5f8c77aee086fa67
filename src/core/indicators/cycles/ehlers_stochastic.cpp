// Ehlers stochastic: the stochastic of a roofing-filtered close over the last
// n filtered values, scaled to −1 … 1 and averaged with its previous value.
#include <cmath>
#include <cstdint>

#include "core/indicators/cycles/cycles.hpp"
#include "core/indicators/cycles/filters.hpp"
#include "core/primitives/period.hpp"
#include "core/primitives/rolling_range.hpp"

namespace zentak::core::cycles {
namespace {

class EhlersStochastic {
  public:
    explicit EhlersStochastic(std::size_t period)
        : highpass_(FirstOrderHighpass::of_alpha(0.1230235370072432)),
          smoother_(SuperSmootherFilter::of_period(10.0)),
          range_(period),
          period_(period) {}

    std::optional<double> step(double x) {
        const double f = smoother_.update(highpass_.update(x));
        // The range is fed on every bar, warm-up included, so the warm-up bars count toward the
        // range used by the first output.
        const auto extremes = range_.update(f);
        if (count_ < period_) ++count_;
        // count_ stops at period_, and the first value comes on bar period.
        if (count_ < period_) return std::nullopt;
        // The position in the range is mapped from 0 … 1 to −1 … 1: f three quarters of the way up
        // gives 0.75·2 − 1 = 0.5. A flat range gives 0.
        const double stoch =
            extremes.max > extremes.min
                ? std::fma((f - extremes.min) / (extremes.max - extremes.min), 2.0, -1.0)
                : 0.0;
        // The first output is the raw value. Later ones average it with the previous raw value, so
        // 0.5 after 0.1 gives 0.3.
        const double value = has_previous_ ? midpoint(stoch, previous_) : stoch;
        previous_ = stoch;
        has_previous_ = true;
        return value;
    }
    std::size_t warmup() const { return period_; }

  private:
    FirstOrderHighpass highpass_;
    SuperSmootherFilter smoother_;
    RollingRange range_;
    std::size_t period_;
    std::size_t count_ = 0;
    double previous_ = 0.0;
    bool has_previous_ = false;
};

}  // namespace

BuildResult make_ehlers_stochastic(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<EhlersStochastic>(period);
}

}  // namespace zentak::core::cycles
