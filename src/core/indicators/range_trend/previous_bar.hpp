#pragma once

#include "core/candle.hpp"

namespace zentak::core::range_trend {

// The high, low and close of the last accepted bar, for the members that
// measure a bar against the one before it.
struct PreviousBar {
    double high = 0.0;
    double low = 0.0;
    double close = 0.0;
    bool exists = false;

    void remember(const Candle& bar) {
        high = bar.high;
        low = bar.low;
        close = bar.close;
        exists = true;
    }
};

}  // namespace zentak::core::range_trend
