#pragma once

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
std::optional<CoreError> validate(const Candle& bar) noexcept;

}  // namespace zentak::core
