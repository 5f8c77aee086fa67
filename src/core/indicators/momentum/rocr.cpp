// Ratio to the value n inputs back: x/old, 0 when old is exactly 0.
#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/momentum/rate_of_change.hpp"

namespace zentak::core::momentum {
namespace {

struct RocrForm : AnyInput {
    static double value(double x, double old) { return old == 0.0 ? 0.0 : x / old; }
};

}  // namespace

BuildResult make_rocr(std::size_t period) {
    return make_rate_of_change<RocrForm>(period);
}

}  // namespace zentak::core::momentum
