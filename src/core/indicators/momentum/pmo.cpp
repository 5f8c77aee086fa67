// Price momentum oscillator: the one-step percent change smoothed by 2/a,
// times 10, smoothed again by 2/b; each smoothing starts from its first input.
#include <cmath>

#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/momentum/previous.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::momentum {
namespace {

// value ← fma(alpha, x, (1 − alpha)·value), starting at the first x.
class StartedSmoother {
  public:
    // alpha is 2/n, not 2/(n + 1): n = 2 gives alpha 1, which just copies the input, and make_pmo
    // allows no smaller n.
    explicit StartedSmoother(std::size_t n)
        : alpha_(2.0 / double(n)), one_minus_alpha_(1.0 - alpha_) {}

    double update(double x) {
        // The first update returns x itself. With alpha 0.2, inputs 10 then 20 give 10, then
        // 0.2·20 + 0.8·10 = 12.
        value_ = started_ ? std::fma(alpha_, x, one_minus_alpha_ * value_) : x;
        started_ = true;
        return value_;
    }

  private:
    double alpha_;
    double one_minus_alpha_;
    double value_ = 0.0;
    bool started_ = false;
};

class Pmo {
  public:
    Pmo(std::size_t first, std::size_t second) : first_(first), second_(second) {}

    std::optional<double> step(double x) {
        // The first input only seeds prev_, so the first output comes on input 2, matching warmup.
        const auto prev = prev_.exchange(x);
        if (!prev) return std::nullopt;
        // A previous value of exactly 0 gives a change of 0 rather than a division; 100 → 102
        // gives 2.
        const double roc = *prev == 0.0 ? 0.0 : (x / *prev - 1.0) * 100.0;
        // Each finiteness check returns before the next stage is fed, so no later smoother takes a
        // non-finite value.
        if (!std::isfinite(roc)) return std::nullopt;
        const double scaled = 10.0 * first_.update(roc);
        if (!std::isfinite(scaled)) return std::nullopt;
        const double value = second_.update(scaled);
        if (!std::isfinite(value)) return std::nullopt;
        return value;
    }
    std::size_t warmup() const { return 2; }

  private:
    StartedSmoother first_;
    StartedSmoother second_;
    Previous prev_;
};

}  // namespace

BuildResult make_pmo(std::size_t first, std::size_t second) {
    for (const std::size_t n : {first, second}) {
        if (const auto error = check_period_at_least(n, 2, "PMO smoothing periods must be >= 2")) {
            return std::unexpected(*error);
        }
    }
    return make_scalar<Pmo>(first, second);
}

}  // namespace zentak::core::momentum
