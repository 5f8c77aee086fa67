#pragma once

#include <cmath>
#include <cstdint>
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

// The first check the bar fails, in a fixed order, or nothing for a valid bar.
inline std::optional<CoreError> validate(const Candle& bar) noexcept {
    using std::isfinite;
    if (!isfinite(bar.open) || !isfinite(bar.high) || !isfinite(bar.low) || !isfinite(bar.close)) {
        return CoreError::invalid_candle("open, high, low, close must all be finite");
    }
    if (!isfinite(bar.volume)) return CoreError::invalid_candle("volume must be finite");
    if (bar.volume < 0.0) return CoreError::invalid_candle("volume must be non-negative");
    if (bar.low > bar.high) return CoreError::invalid_candle("high must be >= low");
    if (bar.open > bar.high || bar.close > bar.high) {
        return CoreError::invalid_candle("high must be >= open and >= close");
    }
    if (bar.low > bar.open || bar.low > bar.close) {
        return CoreError::invalid_candle("low must be <= open and <= close");
    }
    return std::nullopt;
}

}  // namespace zentak::core
