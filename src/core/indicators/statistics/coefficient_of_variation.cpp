// Population standard deviation over the signed window mean; 0 when the mean
// is 0.
#include <cmath>

#include "core/indicators/statistics/moment_member.hpp"
#include "core/indicators/statistics/statistics.hpp"
#include "core/primitives/window_mean.hpp"

namespace zentak::core::statistics {
namespace {

struct CoefficientOfVariation {
    static constexpr auto powers = MomentWindow::Powers::two;
    double operator()(const MomentWindow& w, double) {
        const double mean = mean_.of(w);
        return mean == 0.0 ? 0.0 : std::sqrt(w.variance()) / mean;
    }
    WindowMean mean_;
};

}  // namespace

BuildResult make_coefficient_of_variation(std::size_t period) {
    return make_moment_member<CoefficientOfVariation>(period);
}

}  // namespace zentak::core::statistics
