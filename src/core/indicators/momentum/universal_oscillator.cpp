// Universal oscillator: the half two-step change through a two-pole
// super-smoother, divided by its decaying peak and clamped to [−1, 1].
#include <algorithm>
#include <cmath>

#include "core/indicators/momentum/momentum.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::momentum {
namespace {

// Each output needs the input from two steps back, so the first two inputs only fill x1_ and x2_.
// From the third input on, w = (x − x2_)/2 is filtered and then scaled by a decaying peak.
class UniversalOscillator {
  public:
    explicit UniversalOscillator(std::size_t band_edge) {
        // The constant sets the pole frequency against band_edge. c1_ = 1 − c2_ − c3_ makes the
        // three coefficients sum to one, so a constant w held long enough gives that same constant
        // out.
        const double a = 4.442882938158366 / double(band_edge);
        const double e1 = std::exp(-a);
        c2_ = 2.0 * e1 * std::cos(a);
        c3_ = -(e1 * e1);
        c1_ = 1.0 - c2_ - c3_;
    }

    std::optional<double> step(double x) {
        if (inputs_ < 2) {
            x2_ = x1_;
            x1_ = x;
            ++inputs_;
            return std::nullopt;
        }
        const double w = (x - x2_) * 0.5;
        x2_ = x1_;
        x1_ = x;
        // A step beyond the largest double leaves the filter as it was.
        if (!std::isfinite(w)) return std::nullopt;
        double out = w;
        // The recursion reads the two previous outputs, so the first two outputs are w itself;
        // outputs_ stops counting at 2 because only that threshold matters.
        if (outputs_ >= 2) out = c3_ * out2_ + (c2_ * out1_ + c1_ * midpoint(w, w_prev_));
        if (outputs_ < 2) ++outputs_;
        out2_ = out1_;
        out1_ = out;
        w_prev_ = w;
        // The peak falls by the factor 0.991 each step unless |out| reaches it. For example, a
        // peak of 1.0 followed by out = 0.5 gives a peak of 0.991 and a result of about 0.505.
        peak_ = std::max(std::fabs(out), 0.991 * peak_);
        // The peak is zero only while every output so far has been zero; that case returns 0
        // instead of dividing.
        return peak_ <= 0.0 ? 0.0 : std::clamp(out / peak_, -1.0, 1.0);
    }
    // The first output comes on the third input, the first one that has a value two steps back.
    std::size_t warmup() const { return 3; }

  private:
    double c1_;
    double c2_;
    double c3_;
    unsigned inputs_ = 0;
    unsigned outputs_ = 0;
    double x1_ = 0.0;
    double x2_ = 0.0;
    double w_prev_ = 0.0;
    double out1_ = 0.0;
    double out2_ = 0.0;
    double peak_ = 0.0;
};

}  // namespace

BuildResult make_universal_oscillator(std::size_t band_edge) {
    if (const auto error = check_period(band_edge)) return std::unexpected(*error);
    return make_scalar<UniversalOscillator>(band_edge);
}

}  // namespace zentak::core::momentum
