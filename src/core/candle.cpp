/*
 * Names the first check a bar fails: finite prices, then finite and non-negative volume, then low
 * not above high, then high and low bounding open and close.
 */
#include "core/candle.hpp"

#include <cmath>

namespace zentak::core {

CoreError first_refusal(const Candle& bar) noexcept {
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
    // Reached only if a bar that passes every check was passed in; internal_fault never returns,
    // so no value is needed here.
    internal_fault("first_refusal: the bar passes every check");
}

}  // namespace zentak::core
