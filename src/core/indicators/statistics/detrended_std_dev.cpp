// Root-mean-square residual of a least-squares line through the last n
// values: √(Σr²/n).
#include <cmath>

#include "core/indicators/statistics/detrended_residuals.hpp"
#include "core/indicators/statistics/statistics.hpp"

namespace zentak::core::statistics {
namespace {

class DetrendedStdDev {
  public:
    explicit DetrendedStdDev(std::size_t n) : residuals_(n), n_(double(n)) {}

    std::optional<double> step(double y) {
        const auto squares = residuals_.update(y);
        if (!squares) return std::nullopt;
        return std::sqrt(*squares / n_);
    }
    std::size_t warmup() const { return residuals_.period(); }

  private:
    DetrendedResiduals residuals_;
    double n_;
};

}  // namespace

BuildResult make_detrended_std_dev(std::size_t period) {
    if (const auto error = check_period_at_least(period, 2, "detrended stddev needs period >= 2")) {
        return std::unexpected(*error);
    }
    return make_scalar<DetrendedStdDev>(period);
}

}  // namespace zentak::core::statistics
