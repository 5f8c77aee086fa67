// Log return over n inputs: ln(x/x(t − n)). Only positive inputs are taken.
#include <cmath>

#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/momentum/rate_of_change.hpp"

namespace zentak::core::momentum {
namespace {

struct LogReturnForm {
    static bool accepts(double x) { return x > 0.0; }
    static double value(double x, double old) { return std::log(x / old); }
};

}  // namespace

BuildResult make_log_return(std::size_t period) {
    return make_rate_of_change<LogReturnForm>(period);
}

}  // namespace zentak::core::momentum
