// Overnight gap: each day's open against the close before it, as a fraction,
// answered on every bar of that day.
#include "core/indicators/price_transforms/price_transforms.hpp"
#include "core/primitives/session_clock.hpp"

namespace zentak::core::price_transforms {
namespace {

class OvernightGap {
  public:
    explicit OvernightGap(std::int32_t offset_minutes) : clock_(offset_minutes) {}

    std::optional<double> step(const Candle& bar) {
        if (days_.crossed(clock_.day(bar.timestamp)) && previous_close_) {
            gap_ = *previous_close_ == 0.0 ? 0.0 : bar.open / *previous_close_ - 1.0;
        }
        previous_close_ = bar.close;
        return gap_;
    }
    std::size_t warmup() const { return 2; }

  private:
    SessionClock clock_;
    DayBoundary days_;
    std::optional<double> previous_close_;
    std::optional<double> gap_;
};

}  // namespace

BuildResult make_overnight_gap(std::int32_t offset_minutes) {
    return make_bar<OvernightGap>(offset_minutes);
}

}  // namespace zentak::core::price_transforms
