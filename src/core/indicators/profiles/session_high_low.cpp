// Session high and low: the range of the current calendar day so far, the
// day taken on a clock moved by the offset.
#include <algorithm>

#include "core/indicators/profiles/profiles.hpp"
#include "core/primitives/session_clock.hpp"

namespace zentak::core::profiles {
namespace {

class SessionHighLow {
  public:
    static constexpr auto fields = HIGH_LOW_OUTPUTS;

    explicit SessionHighLow(std::int32_t offset_minutes) : clock_(offset_minutes) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        if (days_.crossed(clock_.day(bar.timestamp))) {
            high_ = bar.high;
            low_ = bar.low;
        } else {
            high_ = std::max(high_, bar.high);
            low_ = std::min(low_, bar.low);
        }
        return std::array{high_, low_};
    }
    std::size_t warmup() const { return 1; }

  private:
    SessionClock clock_;
    DayBoundary days_;
    double high_ = 0.0;
    double low_ = 0.0;
};

}  // namespace

BuildResult make_session_high_low(std::int32_t offset_minutes) {
    return make_bar<SessionHighLow>(offset_minutes);
}

}  // namespace zentak::core::profiles
