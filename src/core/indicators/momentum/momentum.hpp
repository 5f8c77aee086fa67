/*
 * Declares one builder per momentum member, each taking that member's periods or parameters and
 * returning a BuildResult. The builders shown here return either the error from validation or the
 * member built by make_scalar. It also names the components of members that emit several values
 * per step. Such a member exposes one of these arrays as its `fields`, and its step's array of
 * values follows the same order.
 */
#pragma once

// Builders of the momentum-oscillator family, and the component names of its
// multi-output members.

#include <array>
#include <cstddef>
#include <string_view>

#include "core/member.hpp"

namespace zentak::core::momentum {

// Order matters: MacdHistogram and PpoHistogram read index 2 of the MACD triple as the histogram.
inline constexpr std::array<std::string_view, 3> MACD_OUTPUTS{"macd", "signal", "histogram"};
// KST's pair, the line first and its signal second.
inline constexpr std::array<std::string_view, 2> KST_OUTPUTS{"kst", "signal"};
// Qqe emits its smoothed RSI first and second its trailing line, the long or short band by trend.
inline constexpr std::array<std::string_view, 2> QQE_OUTPUTS{"rsi_ma", "trailing_line"};

BuildResult make_adaptive_rsi(std::size_t period);
BuildResult make_anchored_rsi();
BuildResult make_apo(std::size_t fast, std::size_t slow);
BuildResult make_center_of_gravity(std::size_t period);
BuildResult make_cfo(std::size_t period);
BuildResult make_cmo(std::size_t period);
BuildResult make_connors_rsi(std::size_t rsi_period, std::size_t streak_period,
                             std::size_t rank_period);
BuildResult make_coppock(std::size_t roc1, std::size_t roc2, std::size_t wma);
BuildResult make_derivative_oscillator(std::size_t rsi_period, std::size_t ema1, std::size_t ema2,
                                       std::size_t signal);
BuildResult make_disparity_index(std::size_t period);
BuildResult make_dpo(std::size_t period);
BuildResult make_dynamic_momentum_index(std::size_t base_period);
BuildResult make_elder_impulse(std::size_t ema, std::size_t fast, std::size_t slow,
                               std::size_t signal);
BuildResult make_fisher_rsi(std::size_t period);
BuildResult make_fisher_transform(std::size_t period);
BuildResult make_inverse_fisher_transform(double scale);
BuildResult make_kst(std::size_t roc1, std::size_t roc2, std::size_t roc3, std::size_t roc4,
                     std::size_t sma1, std::size_t sma2, std::size_t sma3, std::size_t sma4,
                     std::size_t signal);
BuildResult make_laguerre_rsi(double gamma);
BuildResult make_log_return(std::size_t period);
// Only the signal period is chosen; the fast and slow averages are fixed at 12 and 26 with fixed
// coefficients.
BuildResult make_macd_fix(std::size_t signal);
BuildResult make_macd_histogram(std::size_t fast, std::size_t slow, std::size_t signal);
BuildResult make_macd_indicator(std::size_t fast, std::size_t slow, std::size_t signal);
BuildResult make_mom(std::size_t period);
// Both smoothing periods must be at least 2, so each alpha of 2/n stays within (0, 1].
BuildResult make_pmo(std::size_t first, std::size_t second);
BuildResult make_ppo(std::size_t fast, std::size_t slow);
BuildResult make_ppo_histogram(std::size_t fast, std::size_t slow, std::size_t signal);
// factor must be finite and positive, and 2·rsi_period − 1 must stay within MAX_PERIOD.
BuildResult make_qqe(std::size_t rsi_period, std::size_t smoothing, double factor);
BuildResult make_rmi(std::size_t period, std::size_t lookback);
BuildResult make_roc(std::size_t period);
BuildResult make_rocp(std::size_t period);
BuildResult make_rocr(std::size_t period);
BuildResult make_rocr100(std::size_t period);
BuildResult make_rsi(std::size_t period);
BuildResult make_rsx(std::size_t period);
// factor must be finite and in (0, 1], and fast must be strictly below slow.
BuildResult make_stc(std::size_t fast, std::size_t slow, std::size_t cycle, double factor);
BuildResult make_stoch_rsi(std::size_t rsi_period, std::size_t window);
BuildResult make_tii(std::size_t sma_period, std::size_t window);
BuildResult make_trend_strength_index(std::size_t period);
BuildResult make_trix(std::size_t period);
BuildResult make_tsf_oscillator(std::size_t period);
BuildResult make_tsi(std::size_t long_period, std::size_t short_period);
BuildResult make_universal_oscillator(std::size_t band_edge);
BuildResult make_wave_pm(std::size_t period, std::size_t smoothing);
BuildResult make_zero_lag_macd(std::size_t fast, std::size_t slow, std::size_t signal);

}  // namespace zentak::core::momentum
