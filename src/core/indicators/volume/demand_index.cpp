// Demand index: buying and selling pressure from the bar's volume against
// the average volume, the weaker side damped by how far the price moved for
// the average two-bar range; the ratio of their exponential averages.
#include <algorithm>
#include <cmath>

#include "core/indicators/volume/volume.hpp"
#include "core/primitives/guarded_sums.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::volume {
namespace {

class DemandIndex {
  public:
    explicit DemandIndex(std::size_t n)
        : windows_(n, 16 * std::uint64_t(n)), buying_(n), selling_(n) {}

    std::optional<double> step(const Candle& bar) {
        const double price = (2.0 * bar.close + bar.high + bar.low) / 4.0;
        const Previous previous = previous_;
        previous_ = {price, bar.high, bar.low, true};
        if (!previous.exists) return std::nullopt;

        // Both windows start on the second bar, the first with a two-bar
        // range, and average what they hold until they are full.
        const double range = std::max(bar.high, previous.high) - std::min(bar.low, previous.low);
        windows_.push({bar.volume, range});
        if (held_ < windows_.period()) ++held_;
        const double average_volume = windows_.settled(VOLUME) / double(held_);
        const double average_range = windows_.settled(RANGE) / double(held_);
        const double lower_price = std::min(price, previous.price);
        if (average_volume == 0.0 || average_range == 0.0 || lower_price == 0.0) {
            return std::nullopt;
        }

        const double x =
            3.0 * price / average_range * std::fabs((price - previous.price) / lower_price);
        const double damping = std::exp(std::min(x, 88.0));
        const double normalised = bar.volume / average_volume;
        const bool rose = price > previous.price;
        const auto buying = buying_.update(rose ? normalised : normalised / damping);
        const auto selling = selling_.update(rose ? normalised / damping : normalised);
        if (!buying) return std::nullopt;
        if (*buying > *selling) return 100.0 * (1.0 - *selling / *buying);
        if (*buying < *selling) return -100.0 * (1.0 - *buying / *selling);
        return 0.0;
    }
    std::size_t warmup() const { return buying_.period() + 1; }

  private:
    struct Previous {
        double price = 0.0;
        double high = 0.0;
        double low = 0.0;
        bool exists = false;
    };
    static constexpr std::size_t VOLUME = 0, RANGE = 1;

    GuardedWindowSums<2> windows_;
    std::size_t held_ = 0;
    Ema buying_;
    Ema selling_;
    Previous previous_;
};

}  // namespace

BuildResult make_demand_index(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<DemandIndex>(period);
}

}  // namespace zentak::core::volume
