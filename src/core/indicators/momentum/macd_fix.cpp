// MACD with the classic 12/26 averages on fixed coefficients 0.15 and 0.075
// instead of 2/(n + 1); the signal line keeps 2/(n + 1).
#include <cmath>

#include "core/indicators/momentum/macd_core.hpp"
#include "core/indicators/momentum/momentum.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::momentum {
namespace {

// value ← fma(alpha, x, one_minus_alpha·value) with fixed coefficients.
template <double Alpha, double OneMinusAlpha>
struct FixedExponentialRule {
    explicit FixedExponentialRule(std::size_t) {}
    double operator()(double x, double value) const {
        return std::fma(Alpha, x, OneMinusAlpha * value);
    }
};

using FixedFast = SeededSmoother<FixedExponentialRule<0.15, 0.85>>;
using FixedSlow = SeededSmoother<FixedExponentialRule<0.075, 0.925>>;
using FixedMacdCore = BasicMacdCore<FixedFast, FixedSlow>;

class MacdFix {
  public:
    static constexpr auto fields = MACD_OUTPUTS;

    explicit MacdFix(std::size_t signal) : lines_(FixedMacdCore(12, 26), signal) {}

    std::optional<std::array<double, 3>> step(double x) { return lines_.update(x); }
    std::size_t warmup() const { return lines_.warmup(); }

  private:
    MacdLines<FixedMacdCore> lines_;
};

}  // namespace

BuildResult make_macd_fix(std::size_t signal) {
    if (const auto error = check_period(signal)) return std::unexpected(*error);
    return make_scalar<MacdFix>(signal);
}

}  // namespace zentak::core::momentum
