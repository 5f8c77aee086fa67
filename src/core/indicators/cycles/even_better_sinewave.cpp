// Even better sinewave: a one-pole high-pass and a super smoother isolate the
// cycle; its three-bar mean over its three-bar root-mean-square power gives a
// wave normalised to −1 … 1.
#include <cstdint>

#include "core/indicators/cycles/cycles.hpp"
#include "core/indicators/cycles/filters.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::cycles {
namespace {

FirstOrderHighpass sinewave_highpass(std::size_t hp_period) {
    const double angle = TWO_PI / double(hp_period);
    const double alpha1 = (1.0 - std::sin(angle)) / std::cos(angle);
    return {alpha1, midpoint(1.0, alpha1)};
}

class EvenBetterSinewave {
  public:
    EvenBetterSinewave(std::size_t hp_period, std::size_t smoothing_period)
        : highpass_(sinewave_highpass(hp_period)),
          smoother_(SuperSmootherFilter::of_period(double(smoothing_period))) {}

    std::optional<double> step(double x) {
        const double f = smoother_.update(highpass_.update(x));
        const double f1 = f1_;
        const double f2 = f2_;
        f2_ = f1_;
        f1_ = f;
        if (count_ < 2) {
            ++count_;
            return std::nullopt;
        }
        const double wave = (f2 + (f + f1)) / 3.0;
        const double power = (f2 * f2 + (f1 * f1 + f * f)) / 3.0;
        if (power <= 0.0) return 0.0;
        const double v = wave / std::sqrt(power);
        return v < -1.0 ? -1.0 : v > 1.0 ? 1.0 : v;
    }
    std::size_t warmup() const { return 3; }

  private:
    FirstOrderHighpass highpass_;
    SuperSmootherFilter smoother_;
    double f1_ = 0.0;
    double f2_ = 0.0;
    unsigned count_ = 0;
};

}  // namespace

BuildResult make_even_better_sinewave(std::size_t hp_period, std::size_t smoothing_period) {
    // Both periods are held to the common limit, the high-pass one as well.
    for (const std::size_t n : {hp_period, smoothing_period}) {
        if (const auto error = check_period(n)) return std::unexpected(*error);
    }
    return make_scalar<EvenBetterSinewave>(hp_period, smoothing_period);
}

}  // namespace zentak::core::cycles
