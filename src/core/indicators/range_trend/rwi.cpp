// Random walk index: how far the price moved from each earlier bar of the
// window, against the distance a random walk would cover in as many bars.
#include <algorithm>
#include <cmath>

#include "core/indicators/range_trend/range_trend.hpp"
#include "core/primitives/capped_deque.hpp"
#include "core/primitives/true_range.hpp"

namespace zentak::core::range_trend {
namespace {

class Rwi {
  public:
    static constexpr auto fields = RWI_OUTPUTS;

    explicit Rwi(std::size_t n) : bars_(n) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        bars_.push({bar.high, bar.low, ranges_.update(bar)});
        if (!bars_.full()) return std::nullopt;
        double high = 0.0;
        double low = 0.0;
        // Helds of k = 2 … n bars ending at this one. Each longer span adds
        // the range of its second bar, so the sum runs from the newest back.
        double range_sum = 0.0;
        const std::size_t newest = bars_.size() - 1;
        for (std::size_t k = 2; k <= bars_.size(); ++k) {
            const Held& first = bars_[newest + 1 - k];
            range_sum += bars_[newest + 2 - k].range;
            const double den = std::sqrt(double(k)) * (range_sum / double(k - 1));
            if (den == 0.0) continue;
            high = std::max(high, (bar.high - first.low) / den);
            low = std::max(low, (first.high - bar.low) / den);
        }
        return std::array{high, low};
    }
    std::size_t warmup() const { return bars_.capacity(); }

  private:
    struct Held {
        double high;
        double low;
        double range;  // the true range against the bar before
    };

    CappedDeque<Held> bars_;
    TrueRangeStream ranges_;
};

}  // namespace

BuildResult make_rwi(std::size_t period) {
    if (const auto error = check_period_at_least(period, 2, "RWI requires period >= 2")) {
        return std::unexpected(*error);
    }
    return make_bar<Rwi>(period);
}

}  // namespace zentak::core::range_trend
