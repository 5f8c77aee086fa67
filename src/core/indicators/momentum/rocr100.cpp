// Ratio to the value n inputs back in percent: (x/old)·100, 0 when old is exactly 0.
#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/momentum/rate_of_change.hpp"

namespace zentak::core::momentum {
namespace {

struct Rocr100Form : AnyInput {
    static double value(double x, double old) { return old == 0.0 ? 0.0 : (x / old) * 100.0; }
};

}  // namespace

BuildResult make_rocr100(std::size_t period) {
    return make_rate_of_change<Rocr100Form>(period);
}

}  // namespace zentak::core::momentum
