// Overnight and intraday returns: each day's open against the close before
// it, and each bar's close against the day's open.
#include "core/indicators/price_transforms/price_transforms.hpp"
#include "core/primitives/session_clock.hpp"

namespace zentak::core::price_transforms {
namespace {

class OvernightIntradayReturn {
  public:
    static constexpr auto fields = OVERNIGHT_INTRADAY_OUTPUTS;

    explicit OvernightIntradayReturn(std::int32_t offset_minutes) : clock_(offset_minutes) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        if (days_.crossed(clock_.day(bar.timestamp))) {
            if (previous_close_) {
                overnight_ = *previous_close_ == 0.0 ? 0.0 : bar.open / *previous_close_ - 1.0;
            }
            day_open_ = bar.open;
        }
        previous_close_ = bar.close;
        if (!overnight_) return std::nullopt;
        return std::array{*overnight_, day_open_ == 0.0 ? 0.0 : bar.close / day_open_ - 1.0};
    }
    std::size_t warmup() const { return 2; }

  private:
    SessionClock clock_;
    DayBoundary days_;
    std::optional<double> previous_close_;
    std::optional<double> overnight_;
    double day_open_ = 0.0;
};

}  // namespace

BuildResult make_overnight_intraday_return(std::int32_t offset_minutes) {
    return make_bar<OvernightIntradayReturn>(offset_minutes);
}

}  // namespace zentak::core::price_transforms
