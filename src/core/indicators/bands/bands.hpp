/*
 * Declares the builders of the bands, channels and stops family and the component names that
 * multi-output members expose as `fields`. Each array lists names in the order its member's step
 * returns values, which is also the order of output columns. The builders shown first refuse a bad
 * period with check_period, and some also check a multiplier or coverage, returning the CoreError
 * as unexpected. Only then do they hand the parameters to make_bar or make_scalar.
 */
#pragma once

// Builders of the bands, channels and stops family, and the component names
// of its multi-output members.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/member.hpp"

namespace zentak::core::bands {

// Bollinger bands fill these as upper, mean, lower and the population standard deviation.
inline constexpr std::array<std::string_view, 4> BOLLINGER_OUTPUTS{"upper", "middle", "lower",
                                                                   "stddev"};
inline constexpr std::array<std::string_view, 5> DOUBLE_BOLLINGER_OUTPUTS{
    "upper_outer", "upper_inner", "middle", "lower_inner", "lower_outer"};
// Shared by acceleration, ATR and Bomar bands, each returning upper, centre, lower.
inline constexpr std::array<std::string_view, 3> BAND_OUTPUTS{"upper", "middle", "lower"};
inline constexpr std::array<std::string_view, 2> FRACTAL_CHAOS_OUTPUTS{"upper", "lower"};
inline constexpr std::array<std::string_view, 2> TTM_SQUEEZE_OUTPUTS{"squeeze", "momentum"};
// The ATR ratchet answers its stop and its direction, +1 while the stop sits below the close and
// −1 above.
inline constexpr std::array<std::string_view, 2> STOP_OUTPUTS{"value", "direction"};
// The long stop is the highest high minus multiplier·ATR; the short stop is the lowest low plus
// it.
inline constexpr std::array<std::string_view, 2> CHANDELIER_OUTPUTS{"long_stop", "short_stop"};
inline constexpr std::array<std::string_view, 2> STOP_PAIR_OUTPUTS{"stop_long", "stop_short"};

// A band width in standard deviations must be a number above 0 (the
// factory's reader has already refused the non-finite ones).
constexpr std::optional<CoreError> check_multiplier(double k) {
    // A NaN also fails `k > 0.0`, so only strictly positive numbers pass: 2.0 passes, while 0.0 or
    // −1.0 yield non_positive_multiplier.
    if (k > 0.0) return std::nullopt;
    return CoreError::non_positive_multiplier();
}

BuildResult make_acceleration_bands(std::size_t period, double factor);
BuildResult make_atr_bands(std::size_t period, double multiplier);
BuildResult make_atr_ratchet(std::size_t period, double distance_multiplier, double ratchet_step);
BuildResult make_atr_trailing_stop(std::size_t period, double multiplier);
BuildResult make_bollinger_bands(std::size_t period, double multiplier);
BuildResult make_bomar_bands(std::size_t period, double coverage);
// Both periods are checked; the first answer arrives on bar atr_period + stop_period − 1, e.g. 18
// for 10 and 9.
BuildResult make_chande_kroll_stop(std::size_t atr_period, double multiplier,
                                   std::size_t stop_period);
BuildResult make_chandelier_exit(std::size_t period, double multiplier);
BuildResult make_donchian(std::size_t period);
BuildResult make_donchian_stop(std::size_t period);
BuildResult make_double_bollinger(std::size_t period, double k_inner, double k_outer);
BuildResult make_elder_safe_zone(std::size_t period, double multiplier);
BuildResult make_fractal_chaos_bands(std::size_t period);
BuildResult make_hi_lo_activator(std::size_t period);
BuildResult make_hurst_channel(std::size_t period, double multiplier);
BuildResult make_kase_dev_stop(std::size_t period, double multiplier);
BuildResult make_keltner(std::size_t ema_period, std::size_t atr_period, double multiplier);
BuildResult make_lin_reg_channel(std::size_t period, double multiplier);
BuildResult make_ma_envelope(std::size_t period, double fraction);
BuildResult make_median_channel(std::size_t period, double multiplier);
BuildResult make_modified_ma_stop(std::size_t period);
BuildResult make_nrtr(double percentage);
BuildResult make_projection_bands(std::size_t period);
BuildResult make_quartile_bands(std::size_t period);
BuildResult make_standard_error_bands(std::size_t period, double multiplier);
BuildResult make_starc_bands(std::size_t sma_period, std::size_t atr_period, double multiplier);
BuildResult make_time_based_stop(std::size_t period);
BuildResult make_ttm_squeeze(std::size_t period, double bollinger_multiplier,
                             double keltner_multiplier);
BuildResult make_volty_stop(std::size_t period, double multiplier);
BuildResult make_yoyo_exit(std::size_t period, double multiplier);

}  // namespace zentak::core::bands
