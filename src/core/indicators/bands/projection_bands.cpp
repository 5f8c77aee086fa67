// Projection bands of the bars.
#include "core/indicators/bands/projection_bands.hpp"

#include "core/indicators/bands/bands.hpp"

namespace zentak::core::bands {

BuildResult make_projection_bands(std::size_t period) {
    if (const auto error = check_period_at_least(period, 2, "projection bands need period >= 2")) {
        return std::unexpected(*error);
    }
    return make_bar<ProjectionBands>(period);
}

}  // namespace zentak::core::bands
