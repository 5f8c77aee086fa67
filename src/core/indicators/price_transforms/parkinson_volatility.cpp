// Parkinson volatility: the variance estimated from each bar's high-low range
// in logs, annualised.
#include "core/indicators/price_transforms/price_transforms.hpp"
#include "core/indicators/price_transforms/range_estimator.hpp"

namespace zentak::core::price_transforms {
namespace {

struct Parkinson {
    static double term(const Candle& bar) {
        const double range = std::log(bar.high / bar.low);
        return range * range;
    }
    // The mean squared log range times 1/(4·ln 2).
    static double variance(double sum, double n) { return sum * 0.3606737602222412 / n; }
};

}  // namespace

BuildResult make_parkinson_volatility(std::size_t period, std::size_t periods_per_year) {
    if (const auto error = check_nonzero(period, periods_per_year)) return std::unexpected(*error);
    return make_bar<RangeEstimator<Parkinson>>(period, periods_per_year);
}

}  // namespace zentak::core::price_transforms
