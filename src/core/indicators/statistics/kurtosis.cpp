// Excess kurtosis of the last n values from the shifted power sums; 0 on a
// window without spread.
#include "core/indicators/statistics/moment_member.hpp"
#include "core/indicators/statistics/statistics.hpp"

namespace zentak::core::statistics {
namespace {

struct Kurtosis {
    static constexpr auto powers = MomentWindow::Powers::four;
    double operator()(const MomentWindow& w, double) const {
        const auto [m1, m2, m3, m4] = w.raw();
        const double m1_squared = m1 * m1;
        const double var = w.variance();
        if (var == 0.0) return 0.0;
        const double central4 =
            m4 - 4.0 * m1 * m3 + 6.0 * m1_squared * m2 - 3.0 * (m1_squared * m1_squared);
        return central4 / (var * var) - 3.0;
    }
};

}  // namespace

BuildResult make_kurtosis(std::size_t period) {
    return make_moment_member_at_least<Kurtosis>(period, 4, "kurtosis needs period >= 4");
}

}  // namespace zentak::core::statistics
