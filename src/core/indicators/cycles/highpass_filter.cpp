// Two-pole high-pass of the close: the cycles left once the trend is removed.
#include "core/indicators/cycles/cycles.hpp"
#include "core/indicators/cycles/filters.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::cycles {

BuildResult make_highpass_filter(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<FilterMember<TwoPoleHighpass>>(TwoPoleHighpass(double(period)));
}

}  // namespace zentak::core::cycles
