#pragma once

#include <cstddef>

#include "core/primitives/max_queue.hpp"

namespace zentak::core {

// The largest and smallest of the last n inputs in amortised O(1): two
// monotonic queues, the smallest kept as the largest of the negated inputs
// (negation is exact, so the extremes are the inputs themselves).
class RollingRange {
  public:
    struct Extremes {
        double max;
        double min;
    };

    explicit RollingRange(std::size_t n) : max_(n), negated_min_(n) {}

    // Takes the next input and answers the extremes of the last n inputs.
    Extremes update(double x) { return {max_.update(x), -negated_min_.update(-x)}; }

  private:
    MaxQueue max_;
    MaxQueue negated_min_;
};

}  // namespace zentak::core
