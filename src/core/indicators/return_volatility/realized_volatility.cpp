// Realized volatility: the root of the sum of the last n squared log returns
// (no mean removed, no annualisation).
#include <cmath>

#include "core/indicators/return_volatility/log_returns.hpp"
#include "core/indicators/return_volatility/return_volatility.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::return_volatility {
namespace {

class RealizedVolatility {
  public:
    // The sum of squares is recomputed exactly every n returns.
    explicit RealizedVolatility(std::size_t n) : squares_(n, n) {}

    std::optional<double> step(double x) {
        const auto r = returns_.next(x);
        if (!r) return std::nullopt;
        squares_.push(*r * *r);
        if (!squares_.full()) return std::nullopt;
        const double q = squares_.sum();
        return std::sqrt(q > 0.0 ? q : 0.0);
    }
    std::size_t warmup() const { return squares_.period() + 1; }

  private:
    LogReturns returns_;
    WindowSum squares_;
};

}  // namespace

BuildResult make_realized_volatility(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<RealizedVolatility>(period);
}

}  // namespace zentak::core::return_volatility
