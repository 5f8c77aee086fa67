// Relative volatility index: the population standard deviation of the last n
// inputs, credited to rises or to falls, each side Wilder-averaged; 100 times
// the rising share, 50 when both averages are 0. Works on any finite input.
#include <cmath>

#include "core/indicators/return_volatility/return_volatility.hpp"
#include "core/primitives/shifted_sums.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::return_volatility {
namespace {

// Wilder's rule written as one fused multiply-add: (fma(value, n − 1, x))/n.
struct FusedWilderRule {
    double n;
    double n_minus_one;

    explicit FusedWilderRule(std::size_t period)
        : n(double(period)), n_minus_one(double(period - 1)) {}
    double operator()(double x, double value) const { return std::fma(value, n_minus_one, x) / n; }
};

using FusedWilder = SeededSmoother<FusedWilderRule>;

class RviVolatility {
  public:
    explicit RviVolatility(std::size_t n) : window_(n), up_(n), down_(n) {}

    std::optional<double> step(double x) {
        const bool full = window_.update(x);
        const double before = prev_;
        prev_ = x;
        if (!full) return std::nullopt;
        const double sigma = std::sqrt(window_.variance());
        const auto up = up_.update(x > before ? sigma : 0.0);
        const auto down = down_.update(x < before ? sigma : 0.0);
        if (!up || !down) return std::nullopt;
        const double total = *up + *down;
        return total == 0.0 ? 50.0 : 100.0 * *up / total;
    }
    std::size_t warmup() const { return 2 * up_.period() - 1; }

  private:
    MomentWindow window_;
    FusedWilder up_;
    FusedWilder down_;
    double prev_ = 0.0;
};

}  // namespace

BuildResult make_rvi_volatility(std::size_t period) {
    if (period == 0) return std::unexpected(CoreError::zero_period());
    if (const auto error = check_period_at_least(period, 2, "RVI period must be >= 2")) {
        return std::unexpected(*error);
    }
    return make_scalar<RviVolatility>(period);
}

}  // namespace zentak::core::return_volatility
