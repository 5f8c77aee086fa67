// Turn of the month: the mean daily close-to-close return of the days that
// fall among the first F or the last Z days of their month, over every such
// day seen.
#include "core/indicators/price_transforms/day_returns.hpp"
#include "core/indicators/price_transforms/price_transforms.hpp"
#include "core/primitives/session_clock.hpp"

namespace zentak::core::price_transforms {
namespace {

class TurnOfMonth {
  public:
    TurnOfMonth(std::uint32_t first_days, std::uint32_t last_days, std::int32_t offset_minutes)
        : first_days_(first_days), last_days_(last_days), clock_(offset_minutes) {}

    std::optional<double> step(const Candle& bar) {
        const auto running = days_.current();
        if (days_.crossed(clock_.day(bar.timestamp)) && running) finish_day(*running);
        day_close_ = bar.close;
        if (count_ == 0) return std::nullopt;
        return total_ / double(count_);
    }
    std::size_t warmup() const { return 2; }

  private:
    // Counts the return of the finished day when it has a day before it and
    // lies at the turn of its month; its close becomes the next reference.
    void finish_day(std::int64_t day) {
        if (reference_close_ && turn_of_month(day)) {
            total_ += change(*reference_close_, day_close_);
            ++count_;
        }
        reference_close_ = day_close_;
    }

    bool turn_of_month(std::int64_t day) const {
        const CivilDate date = civil_date(day);
        const unsigned length = days_in_month(date.year, date.month);
        const unsigned last_start = last_days_ >= length ? 0 : length - last_days_;
        return date.day <= first_days_ || date.day > last_start;
    }

    std::uint32_t first_days_;
    std::uint32_t last_days_;
    SessionClock clock_;
    DayBoundary days_;
    double day_close_ = 0.0;
    std::optional<double> reference_close_;
    double total_ = 0.0;
    std::uint64_t count_ = 0;
};

}  // namespace

BuildResult make_turn_of_month(std::uint32_t first_days, std::uint32_t last_days,
                               std::int32_t offset_minutes) {
    if (first_days == 0 && last_days == 0) return std::unexpected(CoreError::zero_period());
    return make_bar<TurnOfMonth>(first_days, last_days, offset_minutes);
}

}  // namespace zentak::core::price_transforms
