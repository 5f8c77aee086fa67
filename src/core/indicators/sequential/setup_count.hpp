#pragma once

// The setup count shared by every counting member: consecutive closes below
// (buy) or above (sell) the close a fixed number of bars earlier.

#include <cstddef>
#include <initializer_list>
#include <optional>

#include "core/error.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::sequential {

// A buy count and a sell count, each capped at the setup length. A count at
// the length stays there while its condition keeps holding; a close equal to
// the earlier one ends both runs.
class SetupCount {
  public:
    explicit SetupCount(std::size_t length) : length_(length) {}

    void step(double close, double earlier) {
        const bool down = close < earlier;
        const bool up = close > earlier;
        // A count never passes the length, so the increment cannot wrap
        // whatever the length.
        buy_ = down ? buy_ + (buy_ < length_) : 0;
        sell_ = up ? sell_ + (sell_ < length_) : 0;
    }

    std::size_t buy() const { return buy_; }
    std::size_t sell() const { return sell_; }
    bool buy_complete() const { return buy_ == length_; }
    bool sell_complete() const { return sell_ == length_; }
    // +buy, −sell or 0.0: at most one of the two counts is non-zero.
    double signed_count() const { return double(buy_) - double(sell_); }

  private:
    std::size_t length_;
    std::size_t buy_ = 0;
    std::size_t sell_ = 0;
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
