// Instantaneous trendline: a two-pole low-lag trend filter, started from a
// three-input weighted average.
#include "core/indicators/cycles/cycles.hpp"
#include "core/indicators/cycles/filters.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::cycles {
namespace {

class InstantaneousTrendline {
  public:
    explicit InstantaneousTrendline(std::size_t period) {
        // With period 3: α = 0.5, so k0 = 0.4375, k1 = 0.125, k2 = 0.3125, k3 = 1 and k4 = 0.25.
        const double alpha = 2.0 / (double(period) + 1.0);
        const double square = alpha * alpha;
        const double one_minus = 1.0 - alpha;
        k0_ = alpha - square / 4.0;
        k1_ = 0.5 * square;
        k2_ = alpha - 0.75 * square;
        k3_ = 2.0 * one_minus;
        k4_ = one_minus * one_minus;
    }

    std::optional<double> step(double x) {
        // These are read before the push, so they are the two previous inputs; one not yet seen
        // reads as x, which makes the first output x itself.
        const double x1 = inputs_.at(1, x);
        const double x2 = inputs_.at(2, x);
        double it;
        // The recursion starts at the seventh input and reads the last two warm-up averages held
        // in it1_ and it2_.
        if (count_ >= 6) {
            it = k0_ * x + k1_ * x1 - k2_ * x2 + k3_ * it1_ - k4_ * it2_;
        } else {
            it = (x + 2.0 * x1 + x2) / 4.0;
            ++count_;
        }
        // Warm-up averages are kept as outputs too, because the recursion reads them.
        inputs_.push(x);
        it2_ = it1_;
        it1_ = it;
        return it;
    }
    std::size_t warmup() const { return 1; }

  private:
    double k0_;
    double k1_;
    double k2_;
    double k3_;
    double k4_;
    PreviousInputs<2> inputs_;
    unsigned count_ = 0;  // inputs before the current one, up to 6
    double it1_ = 0.0;
    double it2_ = 0.0;
};

}  // namespace

BuildResult make_instantaneous_trendline(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<InstantaneousTrendline>(period);
}

}  // namespace zentak::core::cycles
