#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>

#include "core/error.hpp"

namespace zentak::core::bar_oscillators {

// The period checks of the members with several periods: a zero period is
// refused first, then a period above the limit, each in parameter order.
inline std::optional<CoreError> check_periods(std::initializer_list<std::size_t> periods) {
    for (const std::size_t n : periods) {
        if (n == 0) return CoreError::zero_period();
    }
    for (const std::size_t n : periods) {
        if (n > MAX_PERIOD) return CoreError::invalid_period(PERIOD_TOO_LONG);
    }
    return std::nullopt;
}

}  // namespace zentak::core::bar_oscillators
