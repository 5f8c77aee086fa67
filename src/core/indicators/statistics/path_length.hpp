#pragma once

#include <cstddef>

#include "core/primitives/capped_deque.hpp"

namespace zentak::core::statistics {

// The last n steps of a path and their plain running sum: each new step is
// added, then the evicted one subtracted.
class PathLength {
  public:
    explicit PathLength(std::size_t n) : steps_(n) {}

    void push(double step) {
        const auto evicted = steps_.push(step);
        sum_ += step;
        if (evicted) sum_ -= *evicted;
    }
    // Sums the held steps afresh, oldest first.
    void recompute() {
        double sum = 0.0;
        steps_.for_each([&sum](double step) { sum += step; });
        sum_ = sum;
    }

    bool full() const { return steps_.full(); }
    double sum() const { return sum_; }

  private:
    CappedDeque<double> steps_;
    double sum_ = 0.0;
};

}  // namespace zentak::core::statistics
