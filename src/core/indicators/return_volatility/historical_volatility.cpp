// Historical volatility: the sample standard deviation of the last n log
// returns, annualised by √a and in percent.
#include <cmath>

#include "core/indicators/return_volatility/log_returns.hpp"
#include "core/indicators/return_volatility/return_volatility.hpp"
#include "core/primitives/shifted_sums.hpp"

namespace zentak::core::return_volatility {
namespace {

class HistoricalVolatility {
  public:
    HistoricalVolatility(std::size_t n, std::size_t periods_per_year)
        : returns_window_(n), annualisation_(std::sqrt(double(periods_per_year))) {}

    std::optional<double> step(double x) {
        const auto r = returns_.next(x);
        if (!r || !returns_window_.update(*r)) return std::nullopt;
        return annualisation_ * std::sqrt(returns_window_.sample_variance()) * 100.0;
    }
    std::size_t warmup() const { return returns_window_.window().capacity() + 1; }

  private:
    LogReturns returns_;
    MomentWindow returns_window_;
    double annualisation_;
};

}  // namespace

// The annualisation is a count, not a window: it has no upper limit.
BuildResult make_historical_volatility(std::size_t period, std::size_t periods_per_year) {
    if (period == 0 || periods_per_year == 0) return std::unexpected(CoreError::zero_period());
    if (const auto error =
            check_period_at_least(period, 2, "historical volatility period must be >= 2")) {
        return std::unexpected(*error);
    }
    return make_scalar<HistoricalVolatility>(period, periods_per_year);
}

}  // namespace zentak::core::return_volatility
