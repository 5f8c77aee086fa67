#pragma once

#include <cstddef>
#include <vector>

#include "core/primitives/capped_deque.hpp"

namespace zentak::core {

// The last n values twice: in arrival order, and ascending in the IEEE total
// order (so -0.0 sorts before +0.0 and a comparison never fails).
class SortedWindow {
  public:
    explicit SortedWindow(std::size_t n) : window_(n) {}

    void update(double x);

    // Linear interpolation between closest ranks, 0 <= q <= 1; the window
    // must hold at least one value.
    double quantile(double q) const;

    // The value of rank k, 0 the smallest; k < size().
    double kth_smallest(std::size_t k) const { return sorted_[k]; }
    // How many values of the window come before x in the total order, and how
    // many before or equal to it.
    std::size_t count_below(double x) const;
    std::size_t count_at_most(double x) const;

    std::size_t size() const { return sorted_.size(); }
    bool full() const { return window_.full(); }
    const std::vector<double>& sorted() const { return sorted_; }

  private:
    CappedDeque<double> window_;
    std::vector<double> sorted_;
};

}  // namespace zentak::core
