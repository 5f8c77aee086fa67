// Residual standard error of a least-squares line through the last n values:
// √(Σr²/(n − 2)).
#include <cmath>

#include "core/indicators/statistics/detrended_residuals.hpp"
#include "core/indicators/statistics/statistics.hpp"

namespace zentak::core::statistics {
namespace {

class StandardError {
  public:
    explicit StandardError(std::size_t n) : residuals_(n), degrees_(double(n) - 2.0) {}

    std::optional<double> step(double y) {
        const auto squares = residuals_.update(y);
        if (!squares) return std::nullopt;
        return std::sqrt(*squares / degrees_);
    }
    std::size_t warmup() const { return residuals_.period(); }

  private:
    DetrendedResiduals residuals_;
    double degrees_;
};

}  // namespace

BuildResult make_standard_error(std::size_t period) {
    if (const auto error = check_period_at_least(period, 3, "standard error needs period >= 3")) {
        return std::unexpected(*error);
    }
    return make_scalar<StandardError>(period);
}

}  // namespace zentak::core::statistics
