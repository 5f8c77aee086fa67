// Common sense ratio: the tail ratio times the profit factor of the window.
#include <cmath>

#include "core/indicators/risk/risk.hpp"
#include "core/indicators/risk/win_loss.hpp"
#include "core/primitives/sorted_window.hpp"

namespace zentak::core::risk {
namespace {

class CommonSenseRatio {
  public:
    explicit CommonSenseRatio(std::size_t n) : returns_(n), sorted_(n) {}

    // Both windows take every return: the sorted one gives the quantiles, the plain one in arrival
    // order gives the gain and loss totals.
    std::optional<double> step(double r) {
        returns_.push(r);
        sorted_.update(r);
        if (!returns_.full()) return std::nullopt;
        const WinLoss w(returns_);
        // Without losses the profit factor has no denominator, and a left quantile of 0 leaves the
        // tail ratio none; both answer 0.
        if (w.losses <= 0.0) return 0.0;
        const double left = sorted_.quantile(0.05);
        if (left == 0.0) return 0.0;
        // The 95% quantile over the magnitude of the 5% quantile, then scaled by gains over
        // losses.
        return sorted_.quantile(0.95) / std::fabs(left) * w.gains / w.losses;
    }
    std::size_t warmup() const { return returns_.capacity(); }

  private:
    CappedDeque<double> returns_;
    SortedWindow sorted_;
};

}  // namespace

BuildResult make_common_sense_ratio(std::size_t period) {
    if (const auto error =
            check_period_at_least(period, 2, "common sense ratio needs period >= 2")) {
        return std::unexpected(*error);
    }
    return make_scalar<CommonSenseRatio>(period);
}

}  // namespace zentak::core::risk
