#pragma once

#include <cmath>

#include "core/candle.hpp"
#include "core/primitives/capped_deque.hpp"

namespace zentak::core::range_trend {

inline double typical_price(const Candle& bar) {
    return (bar.high + bar.low + bar.close) / 3.0;
}

// The commodity channel index of the newest typical price about `centre`:
// (TP − centre)/(MD · 0.015) with MD the mean absolute deviation of the
// window from the centre. 0 when the divisor is 0, which a tiny non-zero
// deviation can round to.
inline double channel_index(const CappedDeque<double>& window, double centre) {
    double deviation = 0.0;
    window.for_each([&](double tp) { deviation += std::fabs(tp - centre); });
    const double divisor = deviation / double(window.size()) * 0.015;
    return divisor == 0.0 ? 0.0 : (window.back() - centre) / divisor;
}

}  // namespace zentak::core::range_trend
