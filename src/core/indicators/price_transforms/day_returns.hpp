#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/candle.hpp"
#include "core/primitives/session_clock.hpp"

namespace zentak::core::price_transforms {

// x/reference − 1, the change from a reference price as a fraction; 0
// against a reference of 0.
inline double change(double reference, double x) {
    return reference == 0.0 ? 0.0 : x / reference - 1.0;
}

// The overnight return of each day (its first open against the close
// before it) and the intraday return of each bar (its close against the
// day's open), once a day has opened after a close.
class OvernightReturns {
  public:
    explicit OvernightReturns(std::int32_t offset_minutes) : clock_(offset_minutes) {}

    // {overnight, intraday}
    std::optional<std::array<double, 2>> update(const Candle& bar) {
        if (days_.crossed(clock_.day(bar.timestamp))) {
            if (previous_close_) overnight_ = change(*previous_close_, bar.open);
            day_open_ = bar.open;
        }
        previous_close_ = bar.close;
        if (!overnight_) return std::nullopt;
        return std::array{*overnight_, change(day_open_, bar.close)};
    }

  private:
    SessionClock clock_;
    DayBoundary days_;
    std::optional<double> previous_close_;
    std::optional<double> overnight_;
    double day_open_ = 0.0;
};

}  // namespace zentak::core::price_transforms
