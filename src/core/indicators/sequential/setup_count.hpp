#pragma once

// The setup count shared by every counting member: consecutive closes below
// (buy) or above (sell) the close a fixed number of bars earlier.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>

#include "core/error.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::sequential {

// Counts are signed 64-bit: a count never passes the number of bars seen, so
// a length beyond 2^63 − 1 can be held there without changing any answer,
// and a count becomes a double in one instruction.
using Count = std::int64_t;

inline Count count_length(std::size_t length) {
    constexpr auto largest = std::size_t(std::numeric_limits<Count>::max());
    return Count(length < largest ? length : largest);
}

// A buy count and a sell count, each capped at the setup length. A count at
// the length stays there while its condition keeps holding; a close equal to
// the earlier one ends both runs.
class SetupCount {
  public:
    explicit SetupCount(std::size_t length) : length_(count_length(length)) {}

    // Without branches: on a real series the direction of each comparison is
    // a coin toss no predictor learns.
    void step(double close, double earlier) {
        const Count down = close < earlier;
        const Count up = close > earlier;
        buy_ = (buy_ + (buy_ < length_)) * down;
        sell_ = (sell_ + (sell_ < length_)) * up;
    }

    Count buy() const { return buy_; }
    Count sell() const { return sell_; }
    bool buy_complete() const { return buy_ == length_; }
    bool sell_complete() const { return sell_ == length_; }
    // +buy, −sell or 0.0: at most one of the two counts is non-zero.
    double signed_count() const { return double(buy_ - sell_); }

  private:
    Count length_;
    Count buy_ = 0;
    Count sell_ = 0;
};

// The checks of a counting member: every parameter against zero in position
// order, then the lookbacks against MAX_PERIOD. A lookback sizes a ring and
// the warm-up that follows it; a length only caps a count, which never wraps.
inline std::optional<CoreError> check_counts(std::initializer_list<std::size_t> parameters,
                                             std::initializer_list<std::size_t> lookbacks) {
    for (const std::size_t p : parameters) {
        if (p == 0) return CoreError::zero_period();
    }
    for (const std::size_t a : lookbacks) {
        if (const auto error = check_period(a)) return error;
    }
    return std::nullopt;
}

}  // namespace zentak::core::sequential
