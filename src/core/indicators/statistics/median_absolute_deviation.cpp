// Median absolute deviation of the last n values from their median, without
// a scale factor. The deviations of the values below the median and of
// those from it upwards are two ascending runs read off the sorted window,
// so their middle ranks are found by a search over the split between the
// runs instead of by merging them.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/indicators/statistics/sorted_member.hpp"
#include "core/indicators/statistics/statistics.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::statistics {
namespace {

// |v − median| of the sorted window as two ascending runs: below(i) for the
// i-th value under the split going down, above(j) for the j-th value from the
// split going up.
struct Deviations {
    const SortedWindow& sorted;
    double median;
    std::size_t split;

    std::size_t below_count() const { return split; }
    std::size_t above_count() const { return sorted.size() - split; }
    double below(std::size_t i) const {
        return std::fabs(sorted.kth_smallest(split - 1 - i) - median);
    }
    double above(std::size_t j) const { return std::fabs(sorted.kth_smallest(split + j) - median); }

    // The deviations of ranks k and k + 1 (0 the smallest) in the merge of
    // both runs; the second is the first again when there is no rank k + 1.
    std::pair<double, double> middle(std::size_t k) const {
        const std::size_t a = below_count();
        const std::size_t b = above_count();
        const std::size_t take = k + 1;
        // i values from `below` and take − i from `above` are the k + 1
        // smallest: the first i at which below's next is not under above's
        // last taken.
        std::size_t lo = take > b ? take - b : 0;
        std::size_t hi = take < a ? take : a;
        while (lo < hi) {
            const std::size_t i = lo + (hi - lo) / 2;
            if (below(i) < above(take - i - 1)) {
                lo = i + 1;
            } else {
                hi = i;
            }
        }
        const std::size_t i = lo;
        const std::size_t j = take - i;
        double kth = 0.0;
        if (i == 0) {
            kth = above(j - 1);
        } else if (j == 0) {
            kth = below(i - 1);
        } else {
            kth = std::max(below(i - 1), above(j - 1));
        }
        double next = kth;
        if (i < a && j < b) {
            next = std::min(below(i), above(j));
        } else if (i < a) {
            next = below(i);
        } else if (j < b) {
            next = above(j);
        }
        return {kth, next};
    }
};

struct MedianAbsoluteDeviation {
    double operator()(const SortedWindow& w, double) const {
        const std::size_t n = w.size();
        const std::size_t half = n / 2;
        const double median = n % 2 == 1 ? w.kth_smallest(half)
                                         : midpoint(w.kth_smallest(half), w.kth_smallest(half - 1));
        const Deviations deviations{w, median, half};
        if (n % 2 == 1) return deviations.middle(half).first;
        const auto [lower, upper] = deviations.middle(half - 1);
        return midpoint(upper, lower);
    }
};

}  // namespace

BuildResult make_median_absolute_deviation(std::size_t period) {
    return make_sorted_member<MedianAbsoluteDeviation>(period);
}

}  // namespace zentak::core::statistics
