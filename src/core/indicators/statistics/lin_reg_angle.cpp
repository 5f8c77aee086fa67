// The angle of the least-squares slope of the last n values, in degrees.
#include <cmath>

#include "core/indicators/statistics/moment_member.hpp"
#include "core/indicators/statistics/statistics.hpp"

namespace zentak::core::statistics {
namespace {

struct LinRegAngle {
    double operator()(const RegressionWindow& w) const {
        return std::atan(w.slope()) * 57.29577951308232;
    }
};

}  // namespace

BuildResult make_lin_reg_angle(std::size_t period) {
    return make_regression_member<LinRegAngle>(period, "linear regression slope needs period >= 2");
}

}  // namespace zentak::core::statistics
