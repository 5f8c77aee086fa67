/*
 * Each builder declared here checks the parameters it is given and returns a BuildResult holding
 * either the built member or the error of the first check that failed; the shown builders do this
 * through check_period or their own tests and then make_bar. The arrays name, in order, the
 * components of members that answer several values per bar. Such a member exposes its array as
 * `fields` and returns a std::array of the same length, so entry i of the answer is named by entry
 * i of the array.
 */
#pragma once

// Builders of the range, trend and directional family (bar readers), and the
// component names of its multi-output members.

#include <array>
#include <cstddef>
#include <string_view>

#include "core/member.hpp"

namespace zentak::core::range_trend {

inline constexpr std::array<std::string_view, 3> ADX_OUTPUTS{"plus_di", "minus_di", "adx"};
inline constexpr std::array<std::string_view, 2> AROON_OUTPUTS{"up", "down"};
// SuperTrend answers the band on the trend's side as value and +1.0 or −1.0 as direction.
inline constexpr std::array<std::string_view, 2> SUPER_TREND_OUTPUTS{"value", "direction"};
inline constexpr std::array<std::string_view, 2> VORTEX_OUTPUTS{"plus", "minus"};
inline constexpr std::array<std::string_view, 2> RWI_OUTPUTS{"high", "low"};
// Position 0 is %K and position 1 is %D, the average of the last d %K values.
inline constexpr std::array<std::string_view, 2> STOCHASTIC_OUTPUTS{"k", "d"};

BuildResult make_adaptive_cci(std::size_t period);
BuildResult make_adx(std::size_t period);
BuildResult make_adxr(std::size_t period);
BuildResult make_aroon(std::size_t period);
BuildResult make_aroon_oscillator(std::size_t period);
BuildResult make_atr(std::size_t period);
BuildResult make_cci(std::size_t period);
BuildResult make_choppiness_index(std::size_t period);
BuildResult make_dx(std::size_t period);
BuildResult make_mass_index(std::size_t ema_period, std::size_t sum_period);
BuildResult make_minus_di(std::size_t period);
BuildResult make_minus_dm(std::size_t period);
BuildResult make_natr(std::size_t period);
BuildResult make_plus_di(std::size_t period);
BuildResult make_plus_dm(std::size_t period);
// The three acceleration factors are plain doubles, checked for order and sign instead of through
// check_period.
BuildResult make_psar(double af_start, double acceleration_step, double af_max);
BuildResult make_rwi(std::size_t period);
// Unlike make_psar, the long and short sides each get their own initial, step and maximum factor,
// plus a start value and a reversal offset.
BuildResult make_sar_ext(double start_value, double offset_on_reverse, double long_initial,
                         double long_step, double long_maximum, double short_initial,
                         double short_step, double short_maximum);
BuildResult make_stochastic(std::size_t k_period, std::size_t d_period);
BuildResult make_super_trend(std::size_t atr_period, double multiplier);
// Takes no parameter, so this is the one builder here with nothing to check.
BuildResult make_true_range();
BuildResult make_ultimate_oscillator(std::size_t short_period, std::size_t middle_period,
                                     std::size_t long_period);
BuildResult make_vortex(std::size_t period);
BuildResult make_williams_r(std::size_t period);

}  // namespace zentak::core::range_trend
