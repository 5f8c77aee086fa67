// Population skewness of the last n values from the shifted power sums; 0 on
// a window without spread.
#include <cmath>

#include "core/indicators/statistics/moment_member.hpp"
#include "core/indicators/statistics/statistics.hpp"

namespace zentak::core::statistics {
namespace {

struct Skewness {
    static constexpr auto powers = MomentWindow::Powers::four;
    double operator()(const MomentWindow& w, double) const {
        const auto [m1, m2, m3, m4] = w.raw();
        const double m1_squared = m1 * m1;
        const double var = w.variance();
        if (var == 0.0) return 0.0;
        return (m3 - 3.0 * m1 * m2 + 2.0 * (m1_squared * m1)) / (var * std::sqrt(var));
    }
};

}  // namespace

BuildResult make_skewness(std::size_t period) {
    return make_moment_member_at_least<Skewness>(period, 3, "skewness needs period >= 3");
}

}  // namespace zentak::core::statistics
