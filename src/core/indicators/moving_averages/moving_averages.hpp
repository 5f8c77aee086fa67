/*
 * Declares one builder per moving average, each returning a BuildResult. The definitions shown
 * follow two shapes: check the period with check_period and then build a stateful class through
 * make_scalar, or hand the period straight to a primitive through make_primitive_member.
 */
#pragma once

// Builders of the moving-average family. Each checks its own limits and
// answers the indicator or the reason it refused.

#include <cstddef>
#include <cstdint>

#include "core/member.hpp"

namespace zentak::core::moving_averages {

BuildResult make_alma(std::size_t period, double offset, double sigma);
BuildResult make_dema(std::size_t period);
BuildResult make_ehma(std::size_t period);
BuildResult make_ema(std::size_t period);
BuildResult make_frama(std::size_t period);
BuildResult make_generalized_dema(std::size_t period, double volume_factor);
BuildResult make_geometric_ma(std::size_t period);
BuildResult make_hma(std::size_t period);
BuildResult make_holt_winters(double alpha, double beta);
BuildResult make_jma(std::size_t period, double phase, std::uint32_t power);
BuildResult make_kama(std::size_t er_period, std::size_t fast, std::size_t slow);
BuildResult make_mcginley_dynamic(std::size_t period);
BuildResult make_median_ma(std::size_t period);
BuildResult make_midpoint(std::size_t period);
BuildResult make_sine_weighted_ma(std::size_t period);
// make_sma, make_smma and make_wma call make_primitive_member directly, with no check_period call
// here.
BuildResult make_sma(std::size_t period);
BuildResult make_smma(std::size_t period);
// A volume factor that is not finite or lies outside [0, 1] is refused with an invalid_period
// error.
BuildResult make_t3(std::size_t period, double volume_factor);
BuildResult make_tema(std::size_t period);
BuildResult make_trima(std::size_t period);
// Only the CMO period goes through check_period. The period itself only has to be nonzero, since
// it just sets the factor 2/(period + 1).
BuildResult make_vidya(std::size_t period, std::size_t cmo_period);
BuildResult make_wma(std::size_t period);
BuildResult make_zlema(std::size_t period);

}  // namespace zentak::core::moving_averages
