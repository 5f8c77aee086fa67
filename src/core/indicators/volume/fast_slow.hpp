#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/error.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::volume {

// The checks of the members with a fast and a slow period: each period's
// limits, fast first, then fast < slow (refused with `not_below`).
inline std::optional<CoreError> check_fast_slow(std::size_t fast, std::size_t slow,
                                                std::string_view not_below) {
    if (const auto error = check_period(fast)) return error;
    if (const auto error = check_period(slow)) return error;
    if (fast >= slow) return CoreError::invalid_period(not_below);
    return std::nullopt;
}

}  // namespace zentak::core::volume
