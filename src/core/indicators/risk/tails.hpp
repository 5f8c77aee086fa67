#pragma once

#include <optional>

#include "core/error.hpp"

namespace zentak::core::risk {

// A confidence level must lie strictly between 0 and 1.
constexpr std::optional<CoreError> check_confidence(double c) {
    if (c > 0.0 && c < 1.0) return std::nullopt;
    return CoreError::invalid_period("confidence must lie strictly between 0 and 1");
}

// A quantile of returns as a loss: its negation when it is below 0, else 0.
constexpr double as_loss(double q) {
    return q < 0.0 ? -q : 0.0;
}

}  // namespace zentak::core::risk
