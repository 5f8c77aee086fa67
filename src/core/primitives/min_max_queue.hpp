#pragma once

#include <cstddef>

#include "core/primitives/max_queue.hpp"

namespace zentak::core {

// The highest and lowest of the last n inputs, each in amortised O(1): the
// lowest is the highest of the negated inputs.
class MinMaxQueue {
  public:
    explicit MinMaxQueue(std::size_t n) : highs_(n), lows_(n) {}

    struct Extremes {
        double max;
        double min;
    };
    Extremes update(double x) { return {highs_.update(x), -lows_.update(-x)}; }

  private:
    MaxQueue highs_;
    MaxQueue lows_;
};

}  // namespace zentak::core
