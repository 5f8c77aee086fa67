/*
 * Each builder answers a BuildResult, which holds either an owned Indicator or a CoreError when
 * the builder's checks reject its arguments. A multi-output member names its components through
 * one of the arrays below. Entry k of the array names element k of the member's step array, and
 * outputs() and output_names() report the components in that order.
 */
#pragma once

// Builders of the volume and money-flow family (bar readers), and the
// component names of its multi-output members.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/member.hpp"

namespace zentak::core::volume {

// VwapStdDevBands returns its bands in this order, so update, which answers the first component,
// gives the upper band.
inline constexpr std::array<std::string_view, 4> VWAP_BANDS_OUTPUTS{"upper", "middle", "lower",
                                                                    "stddev"};
inline constexpr std::array<std::string_view, 2> CANDLE_VOLUME_OUTPUTS{"body", "width"};
inline constexpr std::array<std::string_view, 2> EQUIVOLUME_OUTPUTS{"height", "width"};

BuildResult make_ad_oscillator();
BuildResult make_adl();
BuildResult make_anchored_vwap();
BuildResult make_better_volume(std::size_t period);
BuildResult make_candle_volume(std::size_t period);
BuildResult make_chaikin_money_flow(std::size_t period);
BuildResult make_chaikin_oscillator(std::size_t fast, std::size_t slow);
BuildResult make_demand_index(std::size_t period);
BuildResult make_ease_of_movement(std::size_t period);
BuildResult make_equivolume(std::size_t period);
BuildResult make_evwma(std::size_t period);
BuildResult make_force_index(std::size_t period);
BuildResult make_intraday_intensity();
BuildResult make_kvo(std::size_t fast, std::size_t slow);
BuildResult make_market_facilitation_index();
BuildResult make_mfi(std::size_t period);
BuildResult make_nvi();
BuildResult make_obv();
BuildResult make_pvi();
// The period must pass check_period before the window is built.
BuildResult make_rolling_vwap(std::size_t period);
// The offset shifts the clock that decides the day a bar belongs to, and it is not checked.
BuildResult make_session_vwap(std::int32_t offset_minutes);
// min_tick must be finite and not negative, and a NaN also fails the check.
BuildResult make_trade_volume_index(double min_tick);
BuildResult make_tsv(std::size_t period);
BuildResult make_twiggs_money_flow(std::size_t period);
// fast and slow go through check_fast_slow before the averages are built.
BuildResult make_volume_oscillator(std::size_t fast, std::size_t slow);
BuildResult make_volume_price_trend();
BuildResult make_volume_rsi(std::size_t period);
BuildResult make_vwap();
// k is used as given, so a negative k puts the upper band below the VWAP.
BuildResult make_vwap_std_dev_bands(double k);
BuildResult make_vwma(std::size_t period);
BuildResult make_vzo(std::size_t period);
BuildResult make_wad();

}  // namespace zentak::core::volume
