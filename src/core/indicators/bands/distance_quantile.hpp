#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/primitives/sorted_window.hpp"

namespace zentak::core::bands {

// The distances |x − centre| of a sorted window's values x as two ascending
// runs: the values at most the centre, nearest first, and the values above
// it, nearest first. Each distance is read from the window when asked for.
class Distances {
  public:
    Distances(const SortedWindow& w, double centre)
        : w_(w), centre_(centre), below_(w.count_at_most(centre)), size_(w.size()) {}

    // The k-th smallest distance (0 the smallest) of both runs together, in
    // O(log² n): a binary search for how many of the k + 1 smallest lie below
    // the centre.
    double kth(std::size_t k) const {
        const std::size_t take = k + 1;
        const std::size_t above = size_ - below_;
        std::size_t lo = take > above ? take - above : 0;
        std::size_t hi = std::min(below_, take);
        while (lo < hi) {
            const std::size_t i = lo + (hi - lo) / 2;
            if (under(i) < over(take - i - 1)) {
                lo = i + 1;
            } else {
                hi = i;
            }
        }
        if (lo == 0) return over(take - 1);
        if (lo == take) return under(lo - 1);
        return std::max(under(lo - 1), over(take - lo - 1));
    }

    double largest() const {
        if (below_ == 0) return over(size_ - 1);
        if (below_ == size_) return under(below_ - 1);
        return std::max(under(below_ - 1), over(size_ - below_ - 1));
    }

  private:
    double under(std::size_t i) const { return centre_ - w_.kth_smallest(below_ - 1 - i); }
    double over(std::size_t j) const { return w_.kth_smallest(below_ + j) - centre_; }

    const SortedWindow& w_;
    double centre_;
    std::size_t below_;
    std::size_t size_;
};

// The q-quantile (linear interpolation between closest ranks) of the
// distances |x − centre| over a non-empty sorted window, each distance
// divided by `scale` (> 0, which keeps their order).
inline double distance_quantile(const SortedWindow& w, double centre, double q, double scale) {
    const Distances distances(w, centre);
    const std::size_t m = w.size();
    if (m == 1) return distances.kth(0) / scale;
    // 0 <= h <= m - 1, so the rank below it converts without loss.
    const double h = double(m - 1) * q;
    const auto i = static_cast<std::size_t>(std::floor(h));
    if (i >= m - 1) return distances.largest() / scale;
    const double at = distances.kth(i) / scale;
    const double after = distances.kth(i + 1) / scale;
    return at + (after - at) * (h - double(i));
}

}  // namespace zentak::core::bands
