// Cyber cycle: a two-pole high-pass of a four-input weighted smoothing, the
// cycle component of the close.
#include "core/indicators/cycles/cycles.hpp"
#include "core/indicators/cycles/filters.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::cycles {
namespace {

class CyberneticCycle {
  public:
    // The three gains follow from alpha = 2/(period+1): period 9 gives alpha 0.2, a smoothing gain
    // of 0.9² = 0.81, a first feedback gain of 1.6 and a second of 0.64.
    explicit CyberneticCycle(std::size_t period) {
        const double alpha = 2.0 / (double(period) + 1.0);
        const double half = 1.0 - alpha / 2.0;
        const double one_minus = 1.0 - alpha;
        smooth_gain_ = half * half;
        cycle1_gain_ = 2.0 * one_minus;
        cycle2_gain_ = one_minus * one_minus;
    }

    std::optional<double> step(double x) {
        double smooth = x;
        double cycle;
        if (inputs_.full()) {
            smooth = (x + 2.0 * inputs_.at(1, x) + 2.0 * inputs_.at(2, x) + inputs_.at(3, x)) / 6.0;
            // s1_ and s2_ may still hold raw closes here, since smooth equals x on the bars before
            // the history fills.
            cycle = smooth_gain_ * (smooth - 2.0 * s1_ + s2_) + cycle1_gain_ * cycle1_ -
                    cycle2_gain_ * cycle2_;
        } else {
            // Until the smoothing exists: a plain second difference.
            cycle = (x - 2.0 * inputs_.at(1, x) + inputs_.at(2, x)) / 4.0;
        }
        // History is shifted only after the value is computed, so every term above reads the bars
        // before this one.
        inputs_.push(x);
        s2_ = s1_;
        s1_ = smooth;
        cycle2_ = cycle1_;
        cycle1_ = cycle;
        return cycle;
    }
    // A value is returned from the very first bar, and the early ones come from the plain second
    // difference.
    std::size_t warmup() const { return 1; }

  private:
    double smooth_gain_;
    double cycle1_gain_;
    double cycle2_gain_;
    PreviousInputs<3> inputs_;
    double s1_ = 0.0;
    double s2_ = 0.0;
    double cycle1_ = 0.0;
    double cycle2_ = 0.0;
};

}  // namespace

BuildResult make_cybernetic_cycle(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<CyberneticCycle>(period);
}

}  // namespace zentak::core::cycles
