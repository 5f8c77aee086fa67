// Distance of the newest value from the window mean, in population standard
// deviations; 0 on a window without spread.
#include <cmath>

#include "core/indicators/statistics/moment_member.hpp"
#include "core/indicators/statistics/statistics.hpp"

namespace zentak::core::statistics {
namespace {

struct ZScore {
    static constexpr auto powers = MomentWindow::Powers::two;
    double operator()(const MomentWindow& w, double x) const {
        const double var = w.variance();
        if (var == 0.0) return 0.0;
        return (x - w.mean()) / std::sqrt(var);
    }
};

}  // namespace

BuildResult make_z_score(std::size_t period) {
    return make_moment_member<ZScore>(period);
}

}  // namespace zentak::core::statistics
