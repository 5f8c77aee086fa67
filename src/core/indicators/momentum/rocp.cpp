// Fractional rate of change: (x − old)/old, 0 when old is exactly 0.
#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/momentum/rate_of_change.hpp"

namespace zentak::core::momentum {
namespace {

struct RocpForm : AnyInput {
    static double value(double x, double old) { return old == 0.0 ? 0.0 : (x - old) / old; }
};

}  // namespace

BuildResult make_rocp(std::size_t period) {
    return make_rate_of_change<RocpForm>(period);
}

}  // namespace zentak::core::momentum
