// The least-squares line of the last n values at the oldest of them.
#include "core/indicators/statistics/moment_member.hpp"
#include "core/indicators/statistics/statistics.hpp"

namespace zentak::core::statistics {
namespace {

struct LinRegIntercept {
    double operator()(const RegressionWindow& w) const { return w.intercept(); }
};

}  // namespace

BuildResult make_lin_reg_intercept(std::size_t period) {
    return make_regression_member<LinRegIntercept>(period,
                                                   "linear regression intercept needs period >= 2");
}

}  // namespace zentak::core::statistics
