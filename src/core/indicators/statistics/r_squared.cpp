// Coefficient of determination of the least-squares line through the last n
// values; 1 on a window without spread.
#include <algorithm>

#include "core/indicators/statistics/moment_member.hpp"
#include "core/indicators/statistics/statistics.hpp"

namespace zentak::core::statistics {
namespace {

struct RSquared {
    double operator()(const RegressionWindow& w) const {
        const double syy = w.centred_syy();
        if (!(syy > 0.0)) return 1.0;
        const double b = w.slope();
        const double n = double(w.window().capacity());
        return std::clamp((w.denominator() / n) * (b * b) / syy, 0.0, 1.0);
    }
};

}  // namespace

BuildResult make_r_squared(std::size_t period) {
    return make_regression_member<RSquared>(period, "R² needs period >= 2");
}

}  // namespace zentak::core::statistics
