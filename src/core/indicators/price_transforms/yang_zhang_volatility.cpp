// Yang-Zhang volatility: the overnight and open-to-close variances of the
// last n bars blended with their Rogers-Satchell variance, annualised.
#include <utility>

#include "core/indicators/price_transforms/price_transforms.hpp"
#include "core/indicators/price_transforms/range_estimator.hpp"
#include "core/indicators/price_transforms/sample_variance.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::price_transforms {
namespace {

class YangZhangVolatility {
  public:
    // k = 0.34/((1 + n)/(n − 1) + 1.34) is the weight of the open-to-close variance. For n = 2 it
    // is 0.34/(3 + 1.34) ≈ 0.078, and it tends to 0.34/2.34 ≈ 0.145 as n grows.
    YangZhangVolatility(std::size_t n, std::size_t periods_per_year)
        : overnight_(n),
          open_to_close_(n),
          rogers_satchell_(n, n),
          n_(double(n)),
          k_(0.34 / ((1.0 + n_) / (n_ - 1.0) + 1.34)),
          root_a_(std::sqrt(double(periods_per_year))) {}

    std::optional<double> step(const Candle& bar) {
        const auto previous_close = std::exchange(previous_close_, bar.close);
        // The first bar only sets the reference close, so the windows start filling on the second
        // bar.
        if (!previous_close) return std::nullopt;
        overnight_.update(std::log(bar.open / *previous_close));
        open_to_close_.update(std::log(bar.close / bar.open));
        rogers_satchell_.push(rogers_satchell_term(bar));
        if (!rogers_satchell_.full()) return std::nullopt;
        // The Rogers-Satchell sum is divided by n, not n − 1, and floored at 0 before the blend.
        const double variance_rs = std::max(rogers_satchell_.sum() / n_, 0.0);
        const double variance = std::max(
            overnight_.value() + k_ * open_to_close_.value() + (1.0 - k_) * variance_rs, 0.0);
        // Annualised by √(periods per year) and given in percent.
        return root_a_ * std::sqrt(variance) * 100.0;
    }
    // One extra bar is needed because the first bar has no previous close.
    std::size_t warmup() const { return rogers_satchell_.period() + 1; }

  private:
    SampleVariance overnight_;
    SampleVariance open_to_close_;
    WindowSum rogers_satchell_;
    double n_;
    double k_;
    double root_a_;
    std::optional<double> previous_close_;
};

}  // namespace

BuildResult make_yang_zhang_volatility(std::size_t period, std::size_t periods_per_year) {
    // The n − 1 in k and in the sample variances needs at least two bars.
    if (const auto error = check_period_at_least(period, 2, "Yang-Zhang period must be >= 2")) {
        return std::unexpected(*error);
    }
    if (periods_per_year == 0) return std::unexpected(CoreError::zero_period());
    return make_bar<YangZhangVolatility>(period, periods_per_year);
}

}  // namespace zentak::core::price_transforms
