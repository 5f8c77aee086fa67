// Step trailing stop: the stop sits on the grid of multiples of the step, at
// least one step beyond the value.
#include <cmath>

#include "core/indicators/regime/regime.hpp"
#include "core/indicators/regime/trailing_stops.hpp"

namespace zentak::core::regime {
namespace {

struct StepGrid {
    double step;

    double below(double x) const { return std::floor((x - step) / step) * step; }
    double above(double x) const { return std::ceil((x + step) / step) * step; }
};

}  // namespace

BuildResult make_step_trailing_stop(double step) {
    if (const auto error = check_stop_size(step)) return std::unexpected(*error);
    return make_scalar<TrailingStop<StepGrid>>(StepGrid{step});
}

}  // namespace zentak::core::regime
