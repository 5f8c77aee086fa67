// Volume-weighted average price of the bar's calendar day, on a clock moved
// by a fixed offset in minutes.
#include "core/indicators/range_trend/typical_price.hpp"
#include "core/indicators/volume/volume.hpp"
#include "core/indicators/volume/volume_weighted.hpp"
#include "core/primitives/session_clock.hpp"

namespace zentak::core::volume {
namespace {

class SessionVwap {
  public:
    explicit SessionVwap(std::int32_t offset_minutes) : clock_(offset_minutes) {}

    std::optional<double> step(const Candle& bar) {
        // Any change of day starts a new session, a step back in time included.
        if (days_.crossed(clock_.day(bar.timestamp))) sums_.clear();
        const double tp = range_trend::typical_price(bar);
        sums_.add(tp, bar.volume);
        return sums_.average().value_or(tp);
    }
    std::size_t warmup() const { return 1; }

  private:
    SessionClock clock_;
    DayBoundary days_;
    PriceVolumeSums sums_;
};

}  // namespace

BuildResult make_session_vwap(std::int32_t offset_minutes) {
    return make_bar<SessionVwap>(offset_minutes);
}

}  // namespace zentak::core::volume
