#pragma once

// Average price: the mean of the open, high, low and close.

#include "core/candle.hpp"

namespace zentak::core::price_transforms {

inline double avg_price(const Candle& bar) {
    return (((bar.open + bar.high) + bar.low) + bar.close) * 0.25;
}

}  // namespace zentak::core::price_transforms
