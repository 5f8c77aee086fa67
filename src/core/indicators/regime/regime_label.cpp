// Regime label: where the latest volatility of log returns lies among the
// volatilities of the lookback: −1 below their first quartile (calm), +1
// above their third (volatile), 0 between.
#include <cmath>

#include "core/indicators/regime/regime.hpp"
#include "core/primitives/equal_run.hpp"
#include "core/primitives/shifted_sums.hpp"
#include "core/primitives/sorted_window.hpp"

namespace zentak::core::regime {
namespace {

class RegimeLabel {
  public:
    RegimeLabel(std::size_t vol_period, std::size_t lookback)
        : returns_(vol_period),
          run_(vol_period),
          volatilities_(lookback),
          a_(double(vol_period)),
          warmup_(vol_period + lookback) {}

    std::optional<double> step(double x) {
        if (!(x > 0.0)) return std::nullopt;
        if (!has_previous_) {
            previous_ = x;
            has_previous_ = true;
            return std::nullopt;
        }
        double r = std::log(x / previous_);
        // The ratio of two positive doubles can overflow or underflow; the
        // difference of their logarithms is the same return, and finite.
        if (!std::isfinite(r)) r = std::log(x) - std::log(previous_);
        previous_ = x;
        run_.update(r);
        if (!returns_.update(r)) return std::nullopt;

        const double sigma = volatility();
        volatilities_.update(sigma);
        if (!volatilities_.full()) return std::nullopt;
        if (sigma < volatilities_.quantile(0.25)) return -1.0;
        if (sigma > volatilities_.quantile(0.75)) return 1.0;
        return 0.0;
    }
    std::size_t warmup() const { return warmup_; }

  private:
    // Sample standard deviation (Σd² − (Σd)²/a)/(a − 1), clamped at 0. Equal
    // returns (a flat price) give exactly 0, not the residue the running sums
    // keep of returns that have left.
    double volatility() const {
        if (run_.constant()) return 0.0;
        const double s1 = returns_.shifted_sum();
        const double v = (returns_.shifted_sum_of_squares() - s1 * s1 / a_) / (a_ - 1.0);
        return v > 0.0 ? std::sqrt(v) : 0.0;
    }

    MomentWindow returns_;
    EqualRun run_;
    SortedWindow volatilities_;
    double a_;
    std::size_t warmup_;
    double previous_ = 0.0;
    bool has_previous_ = false;
};

}  // namespace

BuildResult make_regime_label(std::size_t vol_period, std::size_t lookback) {
    if (const auto error =
            check_period_at_least(vol_period, 2, "regime label needs vol_period >= 2")) {
        return std::unexpected(*error);
    }
    if (const auto error = check_period_at_least(lookback, 2, "regime label needs lookback >= 2")) {
        return std::unexpected(*error);
    }
    return make_scalar<RegimeLabel>(vol_period, lookback);
}

}  // namespace zentak::core::regime
