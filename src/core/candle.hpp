#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/error.hpp"

namespace zentak::core {

// One bar of a series: what every bar indicator reads.
struct Candle {
    std::int64_t timestamp = 0;  // milliseconds since the Unix epoch
    double open = 0.0;
    double high = 0.0;
    double low = 0.0;
    double close = 0.0;
    double volume = 0.0;
};

// The first check the bar fails, in a fixed order; called for a bar that
// fails one of them.
CoreError first_refusal(const Candle& bar) noexcept;

// Whether the bar passes every check, in one pass without early exits: with
// high and low finite, open and close lie between them, so they are finite
// too (a NaN fails every comparison).
inline bool is_valid(const Candle& bar) noexcept {
    constexpr double largest = std::numeric_limits<double>::max();
    const bool ordered = (bar.low <= bar.open) & (bar.low <= bar.close) & (bar.open <= bar.high) &
                         (bar.close <= bar.high);
    const bool finite = (std::fabs(bar.high) <= largest) & (std::fabs(bar.low) <= largest) &
                        (bar.volume >= 0.0) & (bar.volume <= largest);
    return ordered & finite;
}

// The first check the bar fails, in a fixed order, or nothing for a valid bar.
// Inline, so a loop over bars pays a few comparisons for a valid one.
inline std::optional<CoreError> validate(const Candle& bar) noexcept {
    if (is_valid(bar)) [[likely]]
        return std::nullopt;
    return first_refusal(bar);
}

}  // namespace zentak::core
