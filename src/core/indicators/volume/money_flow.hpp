#pragma once

// Per-bar quantities of the volume family, shared by its members and by the
// families built on them.

#include <algorithm>

#include "core/candle.hpp"
#include "core/primitives/select.hpp"

namespace zentak::core::volume {

// Where the close lies in the bar: ((close − low) − (high − close))/(high −
// low), from −1 at the low to +1 at the high; exactly 0 for a bar without
// range.
inline double close_location(const Candle& bar) {
    if (bar.high == bar.low) return 0.0;
    return ((bar.close - bar.low) - (bar.high - bar.close)) / (bar.high - bar.low);
}

// Money-flow volume: the close location times the volume.
inline double money_flow_volume(const Candle& bar) {
    return close_location(bar) * bar.volume;
}

// Intraday intensity: volume·(2·close − high − low)/(high − low), exactly 0
// for a bar without range.
inline double intraday_intensity(const Candle& bar) {
    if (!(bar.high > bar.low)) return 0.0;
    return bar.volume * (2.0 * bar.close - bar.high - bar.low) / (bar.high - bar.low);
}

// +1 when the close rose from the previous one, −1 when it fell, 0 when equal.
inline double close_direction(double close, double previous_close) {
    return double(int(close > previous_close) - int(close < previous_close));
}

// Williams' accumulation step against the previous close pc: the close above
// the lower of the low and pc on an up-close, below the higher of the high
// and pc on a down-close, 0 when the close is unchanged. The up and down
// closes alternate at random, so the step is chosen without a branch.
inline double williams_step(const Candle& bar, double previous_close) {
    const double up = bar.close - std::min(bar.low, previous_close);
    const double down = bar.close - std::max(bar.high, previous_close);
    return select(bar.close > previous_close, up, select(bar.close < previous_close, down, 0.0));
}

}  // namespace zentak::core::volume
