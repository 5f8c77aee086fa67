/*
 * Builds the Chande momentum oscillator once check_period accepts the period; the computation
 * itself is in Cmo.
 */
#include "core/indicators/momentum/cmo.hpp"

#include "core/indicators/momentum/momentum.hpp"

namespace zentak::core::momentum {

BuildResult make_cmo(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<Cmo>(period);
}

}  // namespace zentak::core::momentum
