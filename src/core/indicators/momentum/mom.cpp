// Momentum: x − x(t − n).
#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/momentum/rate_of_change.hpp"

namespace zentak::core::momentum {
namespace {

// Plain difference x − old. With n = 3 and inputs 5, 7, 9, 8, the first value is 8 − 5 = 3 on
// input 4.
struct MomForm : AnyInput {
    static double value(double x, double old) { return x - old; }
};

}  // namespace

BuildResult make_mom(std::size_t period) {
    return make_rate_of_change<MomForm>(period);
}

}  // namespace zentak::core::momentum
