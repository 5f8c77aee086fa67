// Sine wave: the sine of the dominant cycle phase.
#include <cmath>

#include "core/indicators/cycles/cycles.hpp"
#include "core/indicators/cycles/hilbert_core.hpp"

namespace zentak::core::cycles {
namespace {

struct SineOfPhase {
    double operator()(const HilbertCore& core) const {
        return std::sin(cycle_phase(core).degrees * DEGREE);
    }
};

}  // namespace

BuildResult make_sine_wave() {
    return make_scalar<HilbertReader<SineOfPhase>>();
}

}  // namespace zentak::core::cycles
