// Percentile rank of the newest value among the last n (itself included):
// 100·(below + equal/2)/n, with -0.0 and +0.0 counted as equal.
#include "core/indicators/statistics/sorted_member.hpp"
#include "core/indicators/statistics/statistics.hpp"

namespace zentak::core::statistics {
namespace {

struct RollingPercentileRank {
    double operator()(const SortedWindow& w, double x) const {
        // The window orders -0.0 before +0.0; numerically they are one value.
        const bool zero = x == 0.0;
        const std::size_t below = w.count_below(zero ? -0.0 : x);
        const std::size_t at_most = w.count_at_most(zero ? 0.0 : x);
        const double equal = double(at_most - below);
        return 100.0 * (double(below) + 0.5 * equal) / double(w.size());
    }
};

}  // namespace

BuildResult make_rolling_percentile_rank(std::size_t period) {
    return make_sorted_member<RollingPercentileRank>(period);
}

}  // namespace zentak::core::statistics
