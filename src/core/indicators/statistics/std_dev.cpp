// Population standard deviation of the last n values.
#include <cmath>

#include "core/indicators/statistics/moment_member.hpp"
#include "core/indicators/statistics/statistics.hpp"

namespace zentak::core::statistics {
namespace {

struct StdDev {
    static constexpr auto powers = MomentWindow::Powers::two;
    double operator()(const MomentWindow& w, double) const { return std::sqrt(w.variance()); }
};

}  // namespace

BuildResult make_std_dev(std::size_t period) {
    return make_moment_member<StdDev>(period);
}

}  // namespace zentak::core::statistics
