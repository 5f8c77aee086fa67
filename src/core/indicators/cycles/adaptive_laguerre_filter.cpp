// Adaptive Laguerre filter: a four-stage Laguerre filter whose smoothing
// factor is the median of the last five normalised tracking errors, so it
// follows the close quickly after a jump and smooths it when it is quiet.
#include <array>
#include <cmath>

#include "core/indicators/cycles/cycles.hpp"
#include "core/primitives/period.hpp"
#include "core/primitives/rolling_range.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::cycles {
namespace {

// The median of the last five values given to it.
class RecentMedian {
  public:
    void push(double x) {
        values_[next_] = x;
        next_ = next_ == 4 ? 0 : next_ + 1;
        if (size_ < 5) ++size_;
    }
    double median() const {
        // Insertion sort of at most five values.
        std::array<double, 5> sorted{};
        for (std::size_t i = 0; i < size_; ++i) {
            std::size_t at = i;
            for (; at > 0 && sorted[at - 1] > values_[i]; --at) sorted[at] = sorted[at - 1];
            sorted[at] = values_[i];
        }
        const std::size_t middle = size_ / 2;
        return size_ % 2 == 1 ? sorted[middle] : midpoint(sorted[middle], sorted[middle - 1]);
    }

  private:
    std::array<double, 5> values_{};
    std::size_t next_ = 0;
    std::size_t size_ = 0;
};

class AdaptiveLaguerreFilter {
  public:
    explicit AdaptiveLaguerreFilter(std::size_t period) : errors_(period), period_(period) {}

    std::optional<double> step(double x) {
        double error = 0.0;
        if (count_ == 0) {
            l_ = {x, x, x, x};
        } else {
            error = std::fabs(x - output_);
        }
        if (count_ < period_) ++count_;
        const auto extremes = errors_.update(error);
        const double spread = extremes.max - extremes.min;
        if (spread > 0.0) {
            ratios_.push((error - extremes.min) / spread);
            alpha_ = ratios_.median();
        }
        const double keep = 1.0 - alpha_;
        const double l0 = keep * l_[0] + alpha_ * x;
        const double l1 = -keep * l0 + l_[0] + keep * l_[1];
        const double l2 = -keep * l1 + l_[1] + keep * l_[2];
        const double l3 = -keep * l2 + l_[2] + keep * l_[3];
        l_ = {l0, l1, l2, l3};
        output_ = (l0 + 2.0 * l1 + 2.0 * l2 + l3) / 6.0;
        if (count_ < period_) return std::nullopt;
        return output_;
    }
    std::size_t warmup() const { return period_; }

  private:
    RollingRange errors_;
    RecentMedian ratios_;
    std::size_t period_;
    std::size_t count_ = 0;
    std::array<double, 4> l_{};
    double alpha_ = 1.0;
    double output_ = 0.0;
};

}  // namespace

BuildResult make_adaptive_laguerre_filter(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<AdaptiveLaguerreFilter>(period);
}

}  // namespace zentak::core::cycles
