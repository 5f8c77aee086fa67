#include "core/primitives/sorted_window.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "core/error.hpp"

namespace zentak::core {
namespace {

// Sign-magnitude key: with the non-sign bits flipped for negative values, the
// signed integer order of the keys is the IEEE total order of the doubles.
std::int64_t total_order_key(double x) {
    const auto bits = std::bit_cast<std::int64_t>(x);
    return bits ^ ((bits >> 63) & INT64_MAX);
}

bool total_less(double a, double b) {
    return total_order_key(a) < total_order_key(b);
}

}  // namespace

void SortedWindow::update(double x) {
    if (const auto oldest = window_.push(x)) {
        const auto at = std::lower_bound(sorted_.begin(), sorted_.end(), *oldest, total_less);
        if (at == sorted_.end() ||
            std::bit_cast<std::uint64_t>(*at) != std::bit_cast<std::uint64_t>(*oldest)) {
            internal_fault("sorted window lost track of its oldest value");
        }
        sorted_.erase(at);
    } else {
        reserve_one_more(sorted_, window_.capacity());
    }
    sorted_.insert(std::lower_bound(sorted_.begin(), sorted_.end(), x, total_less), x);
}

std::size_t SortedWindow::count_below(double x) const {
    return std::size_t(std::lower_bound(sorted_.begin(), sorted_.end(), x, total_less) -
                       sorted_.begin());
}

std::size_t SortedWindow::count_at_most(double x) const {
    return std::size_t(std::upper_bound(sorted_.begin(), sorted_.end(), x, total_less) -
                       sorted_.begin());
}

double SortedWindow::quantile(double q) const {
    const std::size_t m = sorted_.size();
    if (m == 1) return sorted_[0];
    const double h = double(m - 1) * q;
    const auto i = static_cast<std::size_t>(std::floor(h));
    if (i >= m - 1) return sorted_[m - 1];
    return sorted_[i] + (sorted_[i + 1] - sorted_[i]) * (h - double(i));
}

}  // namespace zentak::core
