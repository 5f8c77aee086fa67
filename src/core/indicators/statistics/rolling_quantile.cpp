// The q-quantile of the last n values, interpolated between closest ranks.
#include "core/indicators/statistics/sorted_member.hpp"
#include "core/indicators/statistics/statistics.hpp"

namespace zentak::core::statistics {
namespace {

struct RollingQuantile {
    // The fraction of the window's spread to read off; make_rolling_quantile refuses to build a
    // member unless q is a finite value in [0, 1].
    double q;
    double operator()(const SortedWindow& w, double) const { return w.quantile(q); }
};

}  // namespace

BuildResult make_rolling_quantile(std::size_t period, double q) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    if (!in_unit_interval(q)) {
        return std::unexpected(
            CoreError::invalid_parameter("rolling quantile must be a finite value in [0.0, 1.0]"));
    }
    // The figure goes in as a built object so that its q travels with the member.
    return make_sorted_member(period, RollingQuantile{q});
}

}  // namespace zentak::core::statistics
