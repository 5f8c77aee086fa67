/*
 * Declares the builders of the sequential-count family and the component names of its multi-output
 * members. Each builder returns a BuildResult that holds either the built member or the error from
 * its parameter check. Where the code shows a member using one of these name arrays as its fields,
 * its step returns values in that same order. A name array therefore can't be reordered without
 * also changing its member's step.
 */
#pragma once

// Builders of the sequential-count family (bar readers), and the component
// names of its multi-output members.

#include <array>
#include <cstddef>
#include <string_view>

#include "core/member.hpp"

namespace zentak::core::sequential {

inline constexpr std::array<std::string_view, 3> TD_SEQUENTIAL_OUTPUTS{"setup", "countdown",
                                                                       "direction"};
inline constexpr std::array<std::string_view, 2> TD_LINES_OUTPUTS{"resistance", "support"};
inline constexpr std::array<std::string_view, 2> TD_RISK_LEVEL_OUTPUTS{"buy_risk", "sell_risk"};
inline constexpr std::array<std::string_view, 2> TD_MOVING_AVERAGE_OUTPUTS{"st1", "st2"};
// The high comes first and the low second, matching td_range_projection's {half − low, half −
// high}.
inline constexpr std::array<std::string_view, 2> TD_RANGE_PROJECTION_OUTPUTS{"high", "low"};

BuildResult make_td_camouflage();
BuildResult make_td_clop();
BuildResult make_td_clopwin();
// The four parameters are forwarded in this order to make_count_member.
BuildResult make_td_combo(std::size_t setup_lookback, std::size_t setup_length,
                          std::size_t countdown_lookback, std::size_t countdown_length);
BuildResult make_td_countdown(std::size_t setup_lookback, std::size_t setup_length,
                              std::size_t countdown_lookback, std::size_t countdown_length);
BuildResult make_td_d_wave(std::size_t n);
BuildResult make_td_de_marker(std::size_t n);
BuildResult make_td_differential();
BuildResult make_td_lines(std::size_t lookback, std::size_t setup_length);
// Fails unless both are non-zero, st1 is strictly below st2 and neither exceeds MAX_PERIOD.
BuildResult make_td_moving_average(std::size_t st1, std::size_t st2);
BuildResult make_td_open();
BuildResult make_td_pressure(std::size_t n);
BuildResult make_td_propulsion();
BuildResult make_td_range_projection();
BuildResult make_td_rei(std::size_t n);
BuildResult make_td_risk_level(std::size_t lookback, std::size_t setup_length);
BuildResult make_td_sequential(std::size_t setup_lookback, std::size_t setup_length,
                               std::size_t countdown_lookback, std::size_t countdown_length);
// Both must be non-zero; only the lookback is checked against MAX_PERIOD, because cap only limits
// the count.
BuildResult make_td_setup(std::size_t lookback, std::size_t cap);
BuildResult make_td_trap();

}  // namespace zentak::core::sequential
