// The least-squares line of the last n values at the newest of them.
#include "core/indicators/statistics/moment_member.hpp"
#include "core/indicators/statistics/statistics.hpp"

namespace zentak::core::statistics {
namespace {

struct LinearRegression {
    double operator()(const RegressionWindow& w) const {
        return w.fitted_at(double(w.window().capacity() - 1));
    }
};

}  // namespace

BuildResult make_linear_regression(std::size_t period) {
    return make_regression_member<LinearRegression>(period, "linear regression needs period >= 2");
}

}  // namespace zentak::core::statistics
