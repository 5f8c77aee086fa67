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

// ((x − old)/old)·100, or 0 when old is exactly 0.
inline double percent_change(double x, double old) {
    return old == 0.0 ? 0.0 : ((x - old) / old) * 100.0;
}

}  // namespace zentak::core::momentum
