#pragma once

#include <cstddef>
#include <optional>

#include "core/primitives/capped_deque.hpp"

namespace zentak::core::momentum {

// The input n places before the newest, x(t − n), once n + 1 inputs were
// seen: the value a window of the last n inputs evicts.
class Lookback {
  public:
    explicit Lookback(std::size_t n) : window_(n) {}

    std::optional<double> push(double x) { return window_.push(x); }
    std::size_t period() const { return window_.capacity(); }

  private:
    CappedDeque<double> window_;
};

// ((x − old)/old)·100, or 0 when old is exactly 0. Computed before the test
// so that the choice is a select rather than a branch around a division.
inline double percent_change(double x, double old) {
    const double change = ((x - old) / old) * 100.0;
    return old == 0.0 ? 0.0 : change;
}

}  // namespace zentak::core::momentum
