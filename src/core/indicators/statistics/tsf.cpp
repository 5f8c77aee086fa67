// Time series forecast: the least-squares line of the last n values one step past the newest.
#include "core/indicators/statistics/moment_member.hpp"
#include "core/indicators/statistics/statistics.hpp"

namespace zentak::core::statistics {
namespace {

struct Tsf {
    double operator()(const RegressionWindow& w) const {
        return w.fitted_at(double(w.window().capacity()));
    }
};

}  // namespace

BuildResult make_tsf(std::size_t period) {
    return make_regression_member<Tsf>(period, "time series forecast needs period >= 2");
}

}  // namespace zentak::core::statistics
