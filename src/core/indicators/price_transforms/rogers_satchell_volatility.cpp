// Rogers-Satchell volatility: a variance estimate from each bar's high and
// low measured against its open and close, annualised; unaffected by drift.
#include "core/indicators/price_transforms/price_transforms.hpp"
#include "core/indicators/price_transforms/range_estimator.hpp"

namespace zentak::core::price_transforms {
namespace {

struct RogersSatchell {
    static double term(const Candle& bar) { return rogers_satchell_term(bar); }
    static double variance(double sum, double n) { return sum / n; }
};

}  // namespace

BuildResult make_rogers_satchell_volatility(std::size_t period, std::size_t periods_per_year) {
    if (const auto error = check_nonzero(period, periods_per_year)) return std::unexpected(*error);
    return make_bar<RangeEstimator<RogersSatchell>>(period, periods_per_year);
}

}  // namespace zentak::core::price_transforms
