// Two-pole super smoother of the close.
#include "core/indicators/cycles/cycles.hpp"
#include "core/indicators/cycles/filters.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::cycles {

BuildResult make_super_smoother(std::size_t period) {
    // An invalid period returns the error; otherwise the member yields a value on every input, and
    // its first two values are the inputs themselves.
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<FilterMember<SuperSmootherFilter>>(
        SuperSmootherFilter::of_period(double(period)));
}

}  // namespace zentak::core::cycles
