#include "core/primitives/sorted_window.hpp"

#include <cmath>

namespace zentak::core {

void SortedWindow::update(double x) {
    // Every allocation comes first, so a failure leaves both copies of the window as they were.
    sorted_.reserve_insert();
    if (const auto oldest = window_.push(x)) sorted_.erase(*oldest);
    sorted_.insert(x);
}

double SortedWindow::quantile(double q) const {
    const std::size_t m = sorted_.size();
    if (m == 1) return sorted_.kth_smallest(0);
    const double h = double(m - 1) * q;
    const auto i = static_cast<std::size_t>(std::floor(h));
    if (i >= m - 1) return sorted_.kth_smallest(m - 1);
    const double lower = sorted_.kth_smallest(i);
    return lower + (sorted_.kth_smallest(i + 1) - lower) * (h - double(i));
}

}  // namespace zentak::core
