// Band-pass of the close around a period, the bandwidth a fraction of it.
#include "core/indicators/cycles/cycles.hpp"
#include "core/indicators/cycles/filters.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::cycles {

BuildResult make_bandpass_filter(std::size_t period, double bandwidth) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    if (!(bandwidth > 0.0 && bandwidth < 1.0)) {
        return std::unexpected(
            CoreError::invalid_parameter("bandpass bandwidth must be in (0, 1)"));
    }
    // A bandwidth above period/8 makes the filter unstable; it is accepted and
    // computes as written (its values grow without bound).
    constexpr double four_pi = 12.566370614359172;
    return make_scalar<FilterMember<Bandpass>>(Bandpass(double(period), four_pi * bandwidth));
}

}  // namespace zentak::core::cycles
