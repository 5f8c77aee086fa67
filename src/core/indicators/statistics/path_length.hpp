#pragma once

#include <cstddef>

#include "core/primitives/capped_deque.hpp"
#include "core/primitives/tracked_sum.hpp"

namespace zentak::core::statistics {

// The last n steps of a path and their plain running sum: each new step is
// added, then the evicted one subtracted. Once the sum's rounding bound says
// it could be residue of large steps that have left (or it is not finite), it
// is summed afresh from the steps held, so that residue never poses as path.
class PathLength {
  public:
    explicit PathLength(std::size_t n) : steps_(n) {}

    void push(double step) {
        const auto evicted = steps_.push(step);
        sum_.add(step);
        if (evicted) sum_.subtract(*evicted);
        if (sum_.unreliable()) {
            sum_.clear();
            steps_.for_each([this](double held) { sum_.add(held); });
        }
    }

    bool full() const { return steps_.full(); }
    double sum() const { return sum_.value(); }

  private:
    CappedDeque<double> steps_;
    TrackedSum sum_;
};

}  // namespace zentak::core::statistics
