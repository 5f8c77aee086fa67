// RSX: the momentum and its magnitude each pass through three identical
// double-smoothing stages; value = (num/den + 1)·50, clamped to [0, 100].
#include <algorithm>
#include <array>
#include <cmath>

#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/momentum/previous.hpp"

namespace zentak::core::momentum {
namespace {

class Rsx {
  public:
    // e = 3/(n + 2): n = 14 gives e = 0.1875 and f = 0.8125.
    explicit Rsx(std::size_t n) : e_(3.0 / (double(n) + 2.0)), f_(1.0 - e_), n_(n) {}

    std::optional<double> step(double x) {
        const auto prev = prev_.exchange(x);
        if (!prev) return std::nullopt;
        const double mom = x - *prev;
        const double num = smooth(momentum_, mom);
        const double den = smooth(magnitude_, std::fabs(mom));
        // Both chains are fed from the first change on. Output starts once n changes have been
        // seen, on input n + 1, and changes_ stops counting at n.
        if (changes_ < n_ && ++changes_ < n_) return std::nullopt;
        // A zero smoothed magnitude gives the neutral 50. Otherwise a ratio of −1 maps to 0 and +1
        // to 100, and the clamp holds anything the smoothing pushes past ±1.
        const double value = den > 0.0 ? (num / den + 1.0) * 50.0 : 50.0;
        return std::clamp(value, 0.0, 100.0);
    }
    std::size_t warmup() const { return n_ + 1; }

  private:
    struct Stage {
        double a = 0.0;
        double b = 0.0;
    };
    using Stages = std::array<Stage, 3>;

    // Runs three stages in series; each applies two exponential passes a and b and hands 1.5·a −
    // 0.5·b to the next. The state stays in the given Stages between calls.
    double smooth(Stages& stages, double in) const {
        for (Stage& s : stages) {
            s.a = e_ * in + f_ * s.a;
            s.b = e_ * s.a + f_ * s.b;
            in = 1.5 * s.a - 0.5 * s.b;
        }
        return in;
    }

    double e_;
    double f_;
    std::size_t n_;
    std::size_t changes_ = 0;
    Stages momentum_;
    Stages magnitude_;
    Previous prev_;
};

}  // namespace

BuildResult make_rsx(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<Rsx>(period);
}

}  // namespace zentak::core::momentum
