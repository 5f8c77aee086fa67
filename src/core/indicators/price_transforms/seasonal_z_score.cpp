// Seasonal z-score: each bar's return measured against the mean and sample
// deviation of the earlier returns of the same hour of the day.
#include <array>
#include <cmath>
#include <utility>

#include "core/indicators/price_transforms/day_returns.hpp"
#include "core/indicators/price_transforms/price_transforms.hpp"
#include "core/primitives/session_clock.hpp"

namespace zentak::core::price_transforms {
namespace {

class SeasonalZScore {
  public:
    explicit SeasonalZScore(std::int32_t offset_minutes) : clock_(offset_minutes) {}

    std::optional<double> step(const Candle& bar) {
        const auto previous_close = std::exchange(previous_close_, bar.close);
        if (!previous_close) return std::nullopt;
        const double r = change(*previous_close, bar.close);
        Hour& hour = hours_[std::size_t(clock_.hour(bar.timestamp))];
        std::optional<double> z;
        if (hour.count >= 2) {
            const double variance = hour.m2 / double(hour.count - 1);
            z = variance > 0.0 ? (r - hour.mean) / std::sqrt(variance) : 0.0;
        }
        hour.add(r);
        return z;
    }
    std::size_t warmup() const { return 2; }

  private:
    // Welford's running count, mean and sum of squared deviations.
    struct Hour {
        std::uint64_t count = 0;
        double mean = 0.0;
        double m2 = 0.0;

        void add(double r) {
            ++count;
            const double old_mean = mean;
            mean = mean + (r - mean) / double(count);
            m2 = m2 + (r - mean) * (r - old_mean);
        }
    };

    SessionClock clock_;
    std::optional<double> previous_close_;
    std::array<Hour, 24> hours_{};
};

}  // namespace

BuildResult make_seasonal_z_score(std::int32_t offset_minutes) {
    return make_bar<SeasonalZScore>(offset_minutes);
}

}  // namespace zentak::core::price_transforms
