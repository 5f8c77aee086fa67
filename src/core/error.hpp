#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zentak::core {

// The largest window length any constructor accepts (2^24).
inline constexpr std::size_t MAX_PERIOD = 16'777'216;

// Why a constructor refused its parameters. A small plain value: a kind and,
// for the kinds that have one, a constant detail text chosen where the check
// failed.
struct CoreError {
    enum class Kind : std::uint8_t {
        ZeroPeriod,
        InvalidPeriod,
        NonFiniteInput,
        InvalidCandle,
        InvalidTick,
        NonPositiveMultiplier,
        InvalidOrderBook,
        InvalidTrade,
        InvalidDerivativesTick,
        InvalidCrossSection,
        InvalidParameter,
    };

    Kind kind;
    std::string_view detail;

    static constexpr CoreError zero_period() { return {Kind::ZeroPeriod, {}}; }
    static constexpr CoreError invalid_period(std::string_view text) {
        return {Kind::InvalidPeriod, text};
    }
    static constexpr CoreError invalid_candle(std::string_view text) {
        return {Kind::InvalidCandle, text};
    }
    static constexpr CoreError non_positive_multiplier() {
        return {Kind::NonPositiveMultiplier, {}};
    }
    static constexpr CoreError invalid_parameter(std::string_view text) {
        return {Kind::InvalidParameter, text};
    }

    // The text a caller sees: the kind's fixed text, or its prefix followed by
    // the detail.
    std::string display() const;
};

inline constexpr std::string_view PERIOD_TOO_LONG =
    "period exceeds the maximum supported window length (see MAX_PERIOD)";

}  // namespace zentak::core

namespace zentak::core {

// Ends the process with a message: reached only when an invariant of the
// library itself is broken, never because of an input.
[[noreturn]] void internal_fault(const char* what) noexcept;

}  // namespace zentak::core
