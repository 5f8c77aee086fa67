#pragma once

#include <cfloat>
#include <cmath>
#include <cstddef>

#include "core/primitives/capped_deque.hpp"

namespace zentak::core::statistics {

// The last n steps of a path (each >= 0) and their plain running sum: each
// new step is added, then the evicted one subtracted. Each of those
// operations may leave a rounding error of up to ε times the largest sum
// seen, n times the largest step; once the errors gathered since the sum was
// last taken afresh could reach 2^-26 of the sum, it is taken afresh. Steady
// data gets there only after millions of steps; a sum that large steps have
// just left, or one of steps that are all zero, gets there at once, so the
// residue of the large steps never poses as path.
class PathLength {
  public:
    explicit PathLength(std::size_t n)
        : steps_(n), error_per_push_(2.0 * double(n) * DBL_EPSILON * 0x1p26) {}

    void push(double step) {
        const auto evicted = steps_.push(step);
        sum_ += step;
        if (evicted) sum_ -= *evicted;
        if (step > largest_) largest_ = step;
        pushes_ += 1.0;
        // A sum made NaN by an infinite step is taken afresh too.
        if (pushes_ * largest_ * error_per_push_ > sum_ || std::isnan(sum_)) recompute();
    }

    bool full() const { return steps_.full(); }
    double sum() const { return sum_; }

  private:
    void recompute() {
        double sum = 0.0;
        double largest = 0.0;
        steps_.for_each([&](double step) {
            sum += step;
            if (step > largest) largest = step;
        });
        sum_ = sum;
        largest_ = largest;
        pushes_ = 0.0;
    }

    CappedDeque<double> steps_;
    double error_per_push_;
    double sum_ = 0.0;
    double largest_ = 0.0;  // the largest step pushed since the last fresh sum
    double pushes_ = 0.0;   // steps pushed since the last fresh sum
};

}  // namespace zentak::core::statistics
