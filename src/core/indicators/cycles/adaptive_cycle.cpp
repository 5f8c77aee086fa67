// Adaptive cycle: half the dominant cycle, rounded and held to 3 … 25, a
// lookback length for other indicators to adapt to.
#include <cmath>

#include "core/indicators/cycles/cycles.hpp"
#include "core/indicators/cycles/hilbert_core.hpp"

namespace zentak::core::cycles {
namespace {

struct HalfCycle {
    double operator()(const HilbertCore& core) const {
        const double half = std::round(0.5 * core.smooth_period());
        return half < 3.0 ? 3.0 : half > 25.0 ? 25.0 : half;
    }
};

}  // namespace

BuildResult make_adaptive_cycle() {
    return make_scalar<HilbertReader<HalfCycle>>();
}

}  // namespace zentak::core::cycles
