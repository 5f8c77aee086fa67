/*
 * Declares the builders of the bar oscillators and smoothed candles, and the names of the
 * components of those members that give several values per bar. Each builder that takes periods
 * checks them first and returns the error through std::unexpected; otherwise it hands its
 * arguments to make_bar with a class whose step reads one Candle and returns an optional value or
 * array. A multi-output class sets its static fields to one of these arrays, and the order of the
 * names follows the order of the array its step returns, as Alligator returns jaw, teeth and lips.
 */
#pragma once

// Builders of the bar oscillators and smoothed candles (bar readers), and the
// component names of their multi-output members.

#include <array>
#include <cstddef>
#include <string_view>

#include "core/member.hpp"

namespace zentak::core::bar_oscillators {

// KasePermissionStochastic returns the first exponential average of the raw stochastic first, then
// that average smoothed again.
inline constexpr std::array<std::string_view, 2> KASE_PERMISSION_OUTPUTS{"fast", "slow"};
inline constexpr std::array<std::string_view, 2> ELDER_RAY_OUTPUTS{"bull_power", "bear_power"};
inline constexpr std::array<std::string_view, 3> ALLIGATOR_OUTPUTS{"jaw", "teeth", "lips"};
// GatorOscillator's upper is |jaw − teeth| and its lower is −|teeth − lips|, so the lower
// component is never positive.
inline constexpr std::array<std::string_view, 2> GATOR_OUTPUTS{"upper", "lower"};
inline constexpr std::array<std::string_view, 2> WAVE_TREND_OUTPUTS{"wt1", "wt2"};
// HeikinAshi returns its candle's open, high, low and close in this order.
inline constexpr std::array<std::string_view, 4> HEIKIN_ASHI_OUTPUTS{"open", "high", "low",
                                                                     "close"};

BuildResult make_accelerator_oscillator(std::size_t fast, std::size_t slow, std::size_t signal);
BuildResult make_alligator(std::size_t jaw_period, std::size_t teeth_period,
                           std::size_t lips_period);
BuildResult make_awesome_oscillator(std::size_t fast, std::size_t slow);
BuildResult make_awesome_oscillator_histogram(std::size_t fast, std::size_t slow, std::size_t lag);
BuildResult make_balance_of_power();
BuildResult make_elder_ray(std::size_t period);
BuildResult make_gator_oscillator(std::size_t jaw_period, std::size_t teeth_period,
                                  std::size_t lips_period);
BuildResult make_heikin_ashi();
BuildResult make_heikin_ashi_oscillator(std::size_t period);
// make_inertia refuses either period when it is zero, then when it is below 2.
BuildResult make_inertia(std::size_t rvi_period, std::size_t regression_length);
BuildResult make_intraday_momentum_index(std::size_t period);
BuildResult make_kase_permission_stochastic(std::size_t window, std::size_t smoothing);
BuildResult make_pgo(std::size_t period);
// make_projection_oscillator refuses a period below 2.
BuildResult make_projection_oscillator(std::size_t period);
BuildResult make_qstick(std::size_t period);
BuildResult make_rvi(std::size_t period);
BuildResult make_smi(std::size_t window, std::size_t first_smoothing, std::size_t second_smoothing);
BuildResult make_smoothed_heikin_ashi(std::size_t period);
BuildResult make_stochastic_cci(std::size_t period);
BuildResult make_ttm_trend(std::size_t period);
BuildResult make_volume_weighted_macd(std::size_t fast, std::size_t slow, std::size_t signal);
BuildResult make_wave_trend(std::size_t channel, std::size_t average, std::size_t signal);

}  // namespace zentak::core::bar_oscillators
