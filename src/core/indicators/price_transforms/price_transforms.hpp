/*
 * Declares the builders of the bar-reading family and the output names of its multi-output
 * members. Every builder returns a BuildResult. Windows are counted in bars, or in days for the
 * daily ones, and the day-based builders take an offset in minutes for their session clock.
 */
#pragma once

// Builders of the price transforms, candle measures and range volatility
// family (bar readers), and the component names of its multi-output members.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/member.hpp"

namespace zentak::core::price_transforms {

// The five component names of the volatility cone's answer.
inline constexpr std::array<std::string_view, 5> VOLATILITY_CONE_OUTPUTS{"current", "min", "median",
                                                                         "max", "percentile"};
// OvernightIntradayReturn takes these as its fields, matching its {overnight, intraday} answer.
inline constexpr std::array<std::string_view, 2> OVERNIGHT_INTRADAY_OUTPUTS{"overnight",
                                                                            "intraday"};

// days goes through check_period, and offset_minutes is handed to the SessionClock that splits
// bars into days.
BuildResult make_average_daily_range(std::size_t days, std::int32_t offset_minutes);
BuildResult make_avg_price();
BuildResult make_body_size_pct();
BuildResult make_chaikin_volatility(std::size_t ema_period, std::size_t lag);
BuildResult make_close_vs_open();
// The Garman-Klass, Parkinson and Rogers-Satchell builders refuse only a zero period or a zero
// periods_per_year, through check_nonzero.
BuildResult make_garman_klass_volatility(std::size_t period, std::size_t periods_per_year);
BuildResult make_high_low_range();
BuildResult make_median_price();
BuildResult make_mid_price(std::size_t period);
// Neither of these takes a period. Both first answer on the first bar of a day that follows a
// close.
BuildResult make_overnight_gap(std::int32_t offset_minutes);
BuildResult make_overnight_intraday_return(std::int32_t offset_minutes);
BuildResult make_parkinson_volatility(std::size_t period, std::size_t periods_per_year);
BuildResult make_rogers_satchell_volatility(std::size_t period, std::size_t periods_per_year);
BuildResult make_seasonal_z_score(std::int32_t offset_minutes);
BuildResult make_shadow_ratio();
BuildResult make_turn_of_month(std::uint32_t first_days, std::uint32_t last_days,
                               std::int32_t offset_minutes);
BuildResult make_typical_price();
BuildResult make_volatility_cone(std::size_t return_window, std::size_t lookback);
BuildResult make_volatility_ratio(std::size_t period);
BuildResult make_weighted_close();
BuildResult make_yang_zhang_volatility(std::size_t period, std::size_t periods_per_year);

}  // namespace zentak::core::price_transforms
