#pragma once

#include <cstddef>
#include <optional>

#include "core/candle.hpp"
#include "core/primitives/capped_deque.hpp"

namespace zentak::core::chart_patterns {

// A rounded turn over the last n closes (n >= 5): the window's extreme first
// reached in its middle half, and the close back beyond the oldest close. A
// top reads the closes as they are; a bottom reads them negated (exactly the
// mirror image: the minimum becomes the maximum, and its first occurrence
// stays where it was), and answers +1 where a top answers −1.
class RoundedTurn {
  public:
    enum Side { Top = 1, Bottom = -1 };

    RoundedTurn(std::size_t n, Side side) : closes_(n), side_(side), quarter_(n / 4) {}

    std::optional<double> step(const Candle& bar) {
        closes_.push(side_ * bar.close);
        if (!closes_.full()) return std::nullopt;
        const double newest = closes_.back();
        if (!(newest < closes_.front())) return 0.0;
        // The first occurrence of the maximum, by a scan from the oldest.
        const std::size_t n = closes_.size();
        std::size_t first = 0;
        double maximum = closes_.front();
        for (std::size_t i = 1; i < n; ++i) {
            if (closes_[i] > maximum) {
                maximum = closes_[i];
                first = i;
            }
        }
        const bool turned = quarter_ <= first && first < n - quarter_ && newest < maximum;
        return turned ? double(-side_) : 0.0;
    }
    std::size_t warmup() const { return closes_.capacity(); }

  private:
    CappedDeque<double> closes_;
    double side_;
    std::size_t quarter_;
};

}  // namespace zentak::core::chart_patterns
