// Hilbert dominant cycle phase, in degrees.
#include "core/indicators/cycles/cycles.hpp"
#include "core/indicators/cycles/hilbert_core.hpp"

namespace zentak::core::cycles {
namespace {

struct PhaseDegrees {
    double operator()(const HilbertCore& core) const { return cycle_phase(core).degrees; }
};

}  // namespace

BuildResult make_ht_dc_phase() {
    return make_scalar<HilbertReader<PhaseDegrees>>();
}

}  // namespace zentak::core::cycles
