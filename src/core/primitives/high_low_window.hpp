#pragma once

#include <cstddef>
#include <cstdint>

#include "core/primitives/max_queue.hpp"

namespace zentak::core {

// The highest high and the lowest low of the last n bars, in amortised O(1),
// each with the number of bars since it was made. On a tie the most recent
// bar wins, as in a scan that moves the extreme's position forward on equal
// values. The lows run through a maximum queue negated, which is exact.
class HighLowWindow {
  public:
    explicit HighLowWindow(std::size_t n) : highs_(n), negated_lows_(n) {}

    void update(double high, double low) {
        highest_ = highs_.update(high);
        lowest_ = -negated_lows_.update(-low);
    }

    double highest() const { return highest_; }
    double lowest() const { return lowest_; }
    std::uint64_t highest_age() const { return highs_.age(); }
    std::uint64_t lowest_age() const { return negated_lows_.age(); }

  private:
    MaxQueue highs_;
    MaxQueue negated_lows_;
    double highest_ = 0.0;
    double lowest_ = 0.0;
};

}  // namespace zentak::core
