#pragma once

#include <cstddef>

#include "core/primitives/capped_deque.hpp"
#include "core/primitives/order_statistic_tree.hpp"

namespace zentak::core {

// The last n values twice: in arrival order, and as an order-statistic tree in the IEEE total
// order (so -0.0 sorts before +0.0 and a comparison never fails). An update costs O(log n).
// A failed update (std::bad_alloc) leaves the window exactly as it was.
class SortedWindow {
  public:
    explicit SortedWindow(std::size_t n) : window_(n) {}

    // Evicts the oldest value once n are held, then adds x.
    void update(double x);

    // Linear interpolation between closest ranks, 0 <= q <= 1; the window
    // must hold at least one value.
    double quantile(double q) const;

    // The value of rank k, 0 the smallest; k < size().
    double kth_smallest(std::size_t k) const { return sorted_.kth_smallest(k); }
    // How many values of the window come before x in the total order, and how many before or
    // equal to it.
    std::size_t count_below(double x) const { return sorted_.count_below(x); }
    std::size_t count_at_most(double x) const { return sorted_.count_at_most(x); }

    std::size_t size() const { return sorted_.size(); }
    bool full() const { return window_.full(); }

  private:
    CappedDeque<double> window_;
    OrderStatisticTree sorted_;
};

}  // namespace zentak::core
