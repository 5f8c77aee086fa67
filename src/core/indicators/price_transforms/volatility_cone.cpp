// Volatility cone: the standard deviation of the last w log returns, placed
// among its own last L values: their minimum, median and maximum, and the
// percentage of them at or below it.
#include <cmath>
#include <utility>

#include "core/indicators/price_transforms/price_transforms.hpp"
#include "core/indicators/price_transforms/sample_variance.hpp"
#include "core/primitives/smoothers.hpp"
#include "core/primitives/sorted_window.hpp"

namespace zentak::core::price_transforms {
namespace {

// The number of values in the window that are at most x: the rank after the
// last of them, found by bisection over the ranks.
std::size_t count_at_most(const SortedWindow& values, double x) {
    std::size_t lo = 0;
    std::size_t hi = values.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (values.kth_smallest(mid) <= x) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

class VolatilityCone {
  public:
    static constexpr auto fields = VOLATILITY_CONE_OUTPUTS;

    VolatilityCone(std::size_t w, std::size_t lookback)
        : returns_(w), deviations_(lookback), lookback_(double(lookback)), warmup_(w + lookback) {}

    std::optional<std::array<double, 5>> step(const Candle& bar) {
        // A close that has no logarithm changes nothing and repeats the last
        // answer.
        if (!(bar.close > 0.0)) return last_;
        const auto previous_close = std::exchange(previous_close_, bar.close);
        if (!previous_close || !returns_.update(std::log(bar.close / *previous_close))) {
            return std::nullopt;
        }
        const double deviation = std::sqrt(returns_.value());
        deviations_.update(deviation);
        if (!deviations_.full()) return std::nullopt;
        const std::size_t m = deviations_.size();
        const double median = m % 2 == 1 ? deviations_.kth_smallest(m / 2)
                                         : midpoint(deviations_.kth_smallest(m / 2),
                                                    deviations_.kth_smallest(m / 2 - 1));
        last_ = std::array{deviation, deviations_.kth_smallest(0), median,
                           deviations_.kth_smallest(m - 1),
                           100.0 * double(count_at_most(deviations_, deviation)) / lookback_};
        return last_;
    }
    std::size_t warmup() const { return warmup_; }

  private:
    SampleVariance returns_;
    SortedWindow deviations_;
    double lookback_;
    std::size_t warmup_;
    std::optional<double> previous_close_;
    std::optional<std::array<double, 5>> last_;
};

}  // namespace

BuildResult make_volatility_cone(std::size_t return_window, std::size_t lookback) {
    if (return_window < 2 || lookback < 2) {
        return std::unexpected(
            CoreError::invalid_period("volatility cone window and lookback must both be >= 2"));
    }
    // The windows are held to the longest a window may be, so their sum, the
    // warm-up, cannot overflow.
    if (return_window > MAX_PERIOD || lookback > MAX_PERIOD) {
        return std::unexpected(CoreError::invalid_period(PERIOD_TOO_LONG));
    }
    return make_bar<VolatilityCone>(return_window, lookback);
}

}  // namespace zentak::core::price_transforms
