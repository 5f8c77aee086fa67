// Exponentially weighted volatility of log returns: var ← (1 − λ)·r² + λ·var,
// starting from the first squared return.
#include <cmath>

#include "core/indicators/return_volatility/log_returns.hpp"
#include "core/indicators/return_volatility/return_volatility.hpp"

namespace zentak::core::return_volatility {
namespace {

class EwmaVolatility {
  public:
    explicit EwmaVolatility(double lambda) : lambda_(lambda), one_minus_lambda_(1.0 - lambda) {}

    std::optional<double> step(double x) {
        const auto r = returns_.next(x);
        // A refused price, or the first price that only sets the previous one, gives nothing and
        // leaves the variance untouched.
        if (!r) return std::nullopt;
        const double r2 = *r * *r;
        // The first return seeds the variance with its own square; with λ = 0.9 and returns 0.1
        // then 0.2: var = 0.01, then 0.1·0.04 + 0.9·0.01 = 0.013.
        var_ = started_ ? one_minus_lambda_ * r2 + lambda_ * var_ : r2;
        started_ = true;
        return std::sqrt(var_ > 0.0 ? var_ : 0.0);
    }
    // The first price only sets the previous price, so the second gives the first value.
    std::size_t warmup() const { return 2; }

  private:
    LogReturns returns_;
    double lambda_;
    double one_minus_lambda_;
    double var_ = 0.0;
    bool started_ = false;
};

}  // namespace

BuildResult make_ewma_volatility(double lambda) {
    // The negated test also refuses a NaN lambda.
    if (!(lambda > 0.0 && lambda < 1.0)) {
        return std::unexpected(CoreError::invalid_parameter(
            "EWMA volatility lambda must be in the open interval (0, 1)"));
    }
    return make_scalar<EwmaVolatility>(lambda);
}

}  // namespace zentak::core::return_volatility
