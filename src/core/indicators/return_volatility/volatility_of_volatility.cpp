// Volatility of volatility: the sample standard deviation of the last w
// rolling sample standard deviations of v log returns.
#include <cmath>
#include <limits>

#include "core/indicators/return_volatility/log_returns.hpp"
#include "core/indicators/return_volatility/return_volatility.hpp"
#include "core/primitives/shifted_sums.hpp"

namespace zentak::core::return_volatility {
namespace {

class VolatilityOfVolatility {
  public:
    VolatilityOfVolatility(std::size_t return_window, std::size_t vol_window)
        : returns_window_(return_window), vols_(vol_window) {}

    std::optional<double> step(double x) {
        const auto r = returns_.next(x);
        if (!r || !returns_window_.update(*r)) return std::nullopt;
        if (!vols_.update(std::sqrt(returns_window_.sample_variance()))) return std::nullopt;
        return std::sqrt(vols_.sample_variance());
    }
    std::size_t warmup() const {
        return returns_window_.window().capacity() + vols_.window().capacity();
    }

  private:
    LogReturns returns_;
    MomentWindow returns_window_;
    MomentWindow vols_;
};

}  // namespace

// Both windows grow as values arrive, so they need no upper limit; only
// their sum, the warm-up, must be countable.
BuildResult make_volatility_of_volatility(std::size_t return_window, std::size_t vol_window) {
    if (return_window == 0 || vol_window == 0) return std::unexpected(CoreError::zero_period());
    if (return_window < 2 || vol_window < 2) {
        return std::unexpected(CoreError::invalid_period("vol-of-vol windows must both be >= 2"));
    }
    if (return_window > std::numeric_limits<std::size_t>::max() - vol_window) {
        return std::unexpected(
            CoreError::invalid_period("vol-of-vol windows are too long to count their warm-up"));
    }
    return make_scalar<VolatilityOfVolatility>(return_window, vol_window);
}

}  // namespace zentak::core::return_volatility
