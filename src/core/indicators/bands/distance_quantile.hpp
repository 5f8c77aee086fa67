#pragma once

#include <cmath>
#include <cstddef>

#include "core/primitives/sorted_window.hpp"

namespace zentak::core::bands {

// The q-quantile (linear interpolation between closest ranks) of the
// distances |x − centre| over the values x of a non-empty sorted window, each
// distance divided by `scale` (> 0). Sorted values below the centre lie
// nearer to it the later they come, those above it the earlier, so the
// distances come out in ascending order by walking outward from the centre's
// place: only the ranks up to the one asked for are visited.
inline double distance_quantile(const SortedWindow& w, double centre, double q, double scale) {
    const std::size_t m = w.size();
    // The first rank whose value lies above the centre.
    std::size_t lo = 0;
    std::size_t hi = m;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (w.kth_smallest(mid) <= centre) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    std::size_t below = lo;  // values at ranks below this one are at most the centre
    std::size_t above = lo;  // and from this one on above it
    const auto next = [&] {
        const double left = below > 0 ? centre - w.kth_smallest(below - 1) : INFINITY;
        const double right = above < m ? w.kth_smallest(above) - centre : INFINITY;
        if (left <= right) {
            --below;
            return left / scale;
        }
        ++above;
        return right / scale;
    };
    if (m == 1) return next();
    // 0 <= h <= m - 1, so the rank below it converts without loss.
    const double h = double(m - 1) * q;
    const auto i = static_cast<std::size_t>(std::floor(h));
    if (i >= m - 1) {
        const double left = centre - w.kth_smallest(0);
        const double right = w.kth_smallest(m - 1) - centre;
        return (left > right ? left : right) / scale;
    }
    for (std::size_t k = 0; k < i; ++k) next();
    const double at = next();
    const double after = next();
    return at + (after - at) * (h - double(i));
}

}  // namespace zentak::core::bands
