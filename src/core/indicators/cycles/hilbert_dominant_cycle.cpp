// Hilbert dominant cycle: the smoothed period of the homodyne core.
#include "core/indicators/cycles/cycles.hpp"
#include "core/indicators/cycles/hilbert_core.hpp"

namespace zentak::core::cycles {
namespace {

struct SmoothPeriod {
    double operator()(const HilbertCore& core) const { return core.smooth_period(); }
};

}  // namespace

BuildResult make_hilbert_dominant_cycle() {
    return make_scalar<HilbertReader<SmoothPeriod>>();
}

}  // namespace zentak::core::cycles
