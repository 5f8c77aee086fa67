// Percentage trailing stop: the stop sits a fixed percentage of the value
// away from it.
#include <cmath>

#include "core/indicators/regime/regime.hpp"
#include "core/indicators/regime/trailing_stops.hpp"

namespace zentak::core::regime {
namespace {

struct PercentOffset {
    double percent;

    double offset(double x) const { return std::fabs(x) * percent / 100.0; }
    double below(double x) const { return x - offset(x); }
    double above(double x) const { return x + offset(x); }
};

}  // namespace

BuildResult make_percentage_trailing_stop(double percent) {
    if (const auto error = check_stop_size(percent)) return std::unexpected(*error);
    return make_scalar<TrailingStop<PercentOffset>>(PercentOffset{percent});
}

}  // namespace zentak::core::regime
