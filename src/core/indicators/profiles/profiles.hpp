/*
 * Declares the builders of the market and volume profile indicators, each returning a BuildResult,
 * and the name lists that label the answers of multi-output members. A member's `fields` points at
 * one of these lists. Each name's position matches the position of the value in the array its step
 * returns. Reordering a list without also reordering that step therefore mislabels the outputs.
 */
#pragma once

// Builders of the market and volume profile family (bar readers), and the
// component names of its multi-output members.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/member.hpp"

namespace zentak::core::profiles {

inline constexpr std::array<std::string_view, 2> PROFILE_RANGE_OUTPUTS{"price_low", "price_high"};
// The order follows ValueAreaProfile with AreaEdges: the centre of the point-of-control bin, then
// the upper edge of the area's top bin, then the lower edge of its bottom bin.
inline constexpr std::array<std::string_view, 3> VALUE_AREA_OUTPUTS{"poc", "vah", "val"};
inline constexpr std::array<std::string_view, 2> VOLUME_NODES_OUTPUTS{"hvn", "lvn"};
inline constexpr std::array<std::string_view, 2> SUPPORT_RESISTANCE_OUTPUTS{"support",
                                                                            "resistance"};
inline constexpr std::array<std::string_view, 2> HIGH_LOW_OUTPUTS{"high", "low"};
inline constexpr std::array<std::string_view, 3> OPENING_RANGE_OUTPUTS{"high", "low",
                                                                       "breakout_distance"};
// These are the blocks of hours 0–7, 8–15 and 16–23 on the offset clock, in the order SessionRange
// indexes them by hour / 8.
inline constexpr std::array<std::string_view, 3> SESSION_RANGE_OUTPUTS{"asia", "eu", "us"};

BuildResult make_composite_profile(std::size_t period, std::size_t bins, double value_area_pct);
BuildResult make_high_low_volume_nodes(std::size_t period, std::size_t bins);
BuildResult make_initial_balance(std::size_t period);
BuildResult make_naked_poc(std::size_t block_length, std::size_t bins);
BuildResult make_opening_range(std::size_t period);
BuildResult make_profile_shape(std::size_t period, std::size_t bins);
BuildResult make_session_high_low(std::int32_t offset_minutes);
BuildResult make_session_range(std::int32_t offset_minutes);
BuildResult make_single_prints(std::size_t period, std::size_t bins);
BuildResult make_tpo_profile(std::size_t period, std::size_t bins);
BuildResult make_value_area(std::size_t period, std::size_t bins, double value_area_pct);
BuildResult make_volume_profile(std::size_t period, std::size_t bins);
BuildResult make_volume_weighted_sr(std::size_t period);

}  // namespace zentak::core::profiles
