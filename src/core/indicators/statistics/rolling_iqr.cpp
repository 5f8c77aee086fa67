// Inter-quartile range of the last n values: quantile 0.75 less quantile 0.25.
#include "core/indicators/statistics/sorted_member.hpp"
#include "core/indicators/statistics/statistics.hpp"

namespace zentak::core::statistics {
namespace {

struct RollingIqr {
    double operator()(const SortedWindow& w, double) const {
        return w.quantile(0.75) - w.quantile(0.25);
    }
};

}  // namespace

BuildResult make_rolling_iqr(std::size_t period) {
    return make_sorted_member<RollingIqr>(period);
}

}  // namespace zentak::core::statistics
