// Volatility ratio: each bar's true range against the exponential average of
// the true ranges before it.
#include <utility>

#include "core/indicators/price_transforms/price_transforms.hpp"
#include "core/primitives/period.hpp"
#include "core/primitives/smoothers.hpp"
#include "core/primitives/true_range.hpp"

namespace zentak::core::price_transforms {
namespace {

// value·(1 − alpha) + x·alpha with alpha = 2/(n + 1), a plain multiply-add.
struct PlainExponentialRule {
    double alpha;
    double one_minus_alpha;

    explicit PlainExponentialRule(std::size_t n)
        : alpha(2.0 / (double(n) + 1.0)), one_minus_alpha(1.0 - alpha) {}
    double operator()(double x, double value) const { return value * one_minus_alpha + x * alpha; }
};

class VolatilityRatio {
  public:
    explicit VolatilityRatio(std::size_t n) : average_(n) {}

    std::optional<double> step(const Candle& bar) {
        const auto previous_close = std::exchange(previous_close_, bar.close);
        if (!previous_close) return std::nullopt;
        const double tr = true_range(bar, *previous_close);
        // The ratio is taken against the average before this bar joins it.
        const bool ready = average_.seeded();
        const double before = average_.value();
        average_.update(tr);
        if (!ready) return std::nullopt;
        return before <= 0.0 ? 0.0 : tr / before;
    }
    std::size_t warmup() const { return average_.period() + 2; }

  private:
    SeededSmoother<PlainExponentialRule> average_;
    std::optional<double> previous_close_;
};

}  // namespace

BuildResult make_volatility_ratio(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<VolatilityRatio>(period);
}

}  // namespace zentak::core::price_transforms
