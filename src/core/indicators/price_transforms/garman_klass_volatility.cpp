// Garman-Klass volatility: the range and the body of each bar, in logs,
// combined into a variance estimate and annualised.
#include "core/indicators/price_transforms/price_transforms.hpp"
#include "core/indicators/price_transforms/range_estimator.hpp"

namespace zentak::core::price_transforms {
namespace {

struct GarmanKlass {
    // 0.5·ln(H/L)² − (2·ln 2 − 1)·ln(C/O)².
    static double term(const Candle& bar) {
        const double range = std::log(bar.high / bar.low);
        const double body = std::log(bar.close / bar.open);
        return 0.5 * (range * range) - 0.3862943611198906 * (body * body);
    }
    static double variance(double sum, double n) { return sum / n; }
};

}  // namespace

BuildResult make_garman_klass_volatility(std::size_t period, std::size_t periods_per_year) {
    if (const auto error = check_nonzero(period, periods_per_year)) return std::unexpected(*error);
    return make_bar<RangeEstimator<GarmanKlass>>(period, periods_per_year);
}

}  // namespace zentak::core::price_transforms
