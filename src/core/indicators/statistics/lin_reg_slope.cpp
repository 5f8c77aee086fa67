// Least-squares slope of the last n values per step.
#include "core/indicators/statistics/moment_member.hpp"
#include "core/indicators/statistics/statistics.hpp"

namespace zentak::core::statistics {
namespace {

struct LinRegSlope {
    double operator()(const RegressionWindow& w) const { return w.slope(); }
};

}  // namespace

BuildResult make_lin_reg_slope(std::size_t period) {
    return make_regression_member<LinRegSlope>(period, "linear regression slope needs period >= 2");
}

}  // namespace zentak::core::statistics
