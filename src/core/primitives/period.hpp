#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/error.hpp"

namespace zentak::core {

// The window-length checks every constructor shares: zero first, then the
// upper limit.
constexpr std::optional<CoreError> check_period(std::size_t n) {
    if (n == 0) return CoreError::zero_period();
    if (n > MAX_PERIOD) return CoreError::invalid_period(PERIOD_TOO_LONG);
    return std::nullopt;
}

// For windows with a minimum above 1: the minimum is tested first (so 0 gets
// the minimum's text), then the upper limit.
constexpr std::optional<CoreError> check_period_at_least(std::size_t n, std::size_t minimum,
                                                         std::string_view below_minimum) {
    if (n < minimum) return CoreError::invalid_period(below_minimum);
    if (n > MAX_PERIOD) return CoreError::invalid_period(PERIOD_TOO_LONG);
    return std::nullopt;
}

// A factor that must be finite and lie in [0, 1].
constexpr bool in_unit_interval(double v) {
    return v >= 0.0 && v <= 1.0;
}

}  // namespace zentak::core
