// Rate of change in percent: ((x − old)/old)·100, 0 when old is exactly 0.
#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/momentum/rate_of_change.hpp"

namespace zentak::core::momentum {
namespace {

struct RocForm : AnyInput {
    static double value(double x, double old) { return percent_change(x, old); }
};

}  // namespace

BuildResult make_roc(std::size_t period) {
    return make_rate_of_change<RocForm>(period);
}

}  // namespace zentak::core::momentum
