// Population variance of the last n values.
#include "core/indicators/statistics/moment_member.hpp"
#include "core/indicators/statistics/statistics.hpp"

namespace zentak::core::statistics {
namespace {

struct Variance {
    static constexpr auto powers = MomentWindow::Powers::two;
    double operator()(const MomentWindow& w, double) const { return w.variance(); }
};

}  // namespace

BuildResult make_variance(std::size_t period) {
    return make_moment_member<Variance>(period);
}

}  // namespace zentak::core::statistics
