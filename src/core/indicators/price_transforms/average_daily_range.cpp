// Average daily range: the mean high − low of the last n finished days; the
// day in progress never counts.
#include <algorithm>

#include "core/indicators/price_transforms/price_transforms.hpp"
#include "core/primitives/period.hpp"
#include "core/primitives/session_clock.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::price_transforms {
namespace {

class AverageDailyRange {
  public:
    // The running sum of the ranges is recomputed exactly every n days.
    AverageDailyRange(std::size_t n, std::int32_t offset_minutes)
        : clock_(offset_minutes), ranges_(n, n) {}

    std::optional<double> step(const Candle& bar) {
        const bool running = days_.current().has_value();
        if (days_.crossed(clock_.day(bar.timestamp))) {
            if (running) ranges_.push(high_ - low_);
            high_ = bar.high;
            low_ = bar.low;
        } else {
            high_ = std::max(high_, bar.high);
            low_ = std::min(low_, bar.low);
        }
        const std::size_t days = ranges_.window().size();
        if (days == 0) return std::nullopt;
        return ranges_.sum() / double(days);
    }
    std::size_t warmup() const { return ranges_.period(); }

  private:
    SessionClock clock_;
    DayBoundary days_;
    WindowSum ranges_;
    double high_ = 0.0;
    double low_ = 0.0;
};

}  // namespace

BuildResult make_average_daily_range(std::size_t days, std::int32_t offset_minutes) {
    if (const auto error = check_period(days)) return std::unexpected(*error);
    return make_bar<AverageDailyRange>(days, offset_minutes);
}

}  // namespace zentak::core::price_transforms
