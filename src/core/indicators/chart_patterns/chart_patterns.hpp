/*
 * Declares the builders of the chart-pattern, pivot and Fibonacci indicators, each returning a
 * BuildResult. It also fixes the output names of those that yield several values. Each name
 * array's length matches the width of the values its indicator produces, and the order follows:
 * the pitchfork returns median, upper, lower, and FibArcs returns 0.382, 0.5, 0.618. Indicators
 * pick up these arrays as their fields, directly or as a template argument to FloorPivots.
 * Builders that take a size check it first and return std::unexpected with the check's error
 * instead of building.
 */
#pragma once

// Builders of the chart-pattern, pivot and Fibonacci family (bar readers),
// and the component names of its multi-output members.

#include <array>
#include <cstddef>
#include <string_view>

#include "core/member.hpp"

namespace zentak::core::chart_patterns {

// Floor pivots and the windowed Murrey lines.
inline constexpr std::array<std::string_view, 7> PIVOT_OUTPUTS{"pp", "r1", "r2", "r3",
                                                               "s1", "s2", "s3"};
// Pivot, plus four resistance and four support levels.
inline constexpr std::array<std::string_view, 9> CAMARILLA_OUTPUTS{"pp", "r1", "r2", "r3", "r4",
                                                                   "s1", "s2", "s3", "s4"};
// Pivot, plus two levels on each side.
inline constexpr std::array<std::string_view, 5> WOODIE_PIVOTS_OUTPUTS{"pp", "r1", "r2", "s1",
                                                                       "s2"};
// Pivot, plus one level on each side.
inline constexpr std::array<std::string_view, 3> DEMARK_PIVOTS_OUTPUTS{"pp", "r1", "s1"};
// The pivot and its top and bottom central levels.
inline constexpr std::array<std::string_view, 3> CENTRAL_PIVOT_RANGE_OUTPUTS{"pivot", "tc", "bc"};
// The eighths run from 8/8 down to 0/8.
inline constexpr std::array<std::string_view, 9> MURREY_MATH_LINES_OUTPUTS{
    "mm8_8", "mm7_8", "mm6_8", "mm5_8", "mm4_8", "mm3_8", "mm2_8", "mm1_8", "mm0_8"};

// Fibonacci tools on confirmed swings, and the zig-zag.
inline constexpr std::array<std::string_view, 7> RETRACEMENT_OUTPUTS{
    "level_0", "level_236", "level_382", "level_500", "level_618", "level_786", "level_1000"};
// These follow FibExtension's multipliers 1.272, 1.414, 1.618, 2 and 2.618, in order.
inline constexpr std::array<std::string_view, 5> FIB_EXTENSION_OUTPUTS{
    "level_1272", "level_1414", "level_1618", "level_2000", "level_2618"};
inline constexpr std::array<std::string_view, 4> FIB_PROJECTION_OUTPUTS{"level_618", "level_1000",
                                                                        "level_1618", "level_2618"};
inline constexpr std::array<std::string_view, 3> FIB_ARCS_OUTPUTS{"arc_382", "arc_500", "arc_618"};
inline constexpr std::array<std::string_view, 3> FIB_FAN_OUTPUTS{"fan_382", "fan_500", "fan_618"};
// The base line, then parallels at 0.618, 1 and 1.618 times B's distance from it.
inline constexpr std::array<std::string_view, 4> FIB_CHANNEL_OUTPUTS{"base", "level_618",
                                                                     "level_1000", "level_1618"};
inline constexpr std::array<std::string_view, 2> FIB_TIME_ZONES_OUTPUTS{"on_zone", "bars_to_next"};
inline constexpr std::array<std::string_view, 3> GOLDEN_POCKET_OUTPUTS{"low", "mid", "high"};
// The mean price of the largest cluster of retracements, and the number of candidates in it.
inline constexpr std::array<std::string_view, 2> FIB_CONFLUENCE_OUTPUTS{"price", "strength"};
inline constexpr std::array<std::string_view, 2> ZIG_ZAG_OUTPUTS{"swing", "direction"};

// Upper takes the larger pivot offset from the median line, lower the smaller.
inline constexpr std::array<std::string_view, 3> ANDREWS_PITCHFORK_OUTPUTS{"median", "upper",
                                                                           "lower"};

BuildResult make_abcd();
// strength must pass check_period. The pitchfork then keeps fractal pivots of that strength, with
// a warm-up of 2 * strength + 1 bars.
BuildResult make_andrews_pitchfork(std::size_t strength);
BuildResult make_auto_fib();
BuildResult make_bat();
BuildResult make_butterfly();
BuildResult make_camarilla();
BuildResult make_central_pivot_range();
BuildResult make_classic_pivots();
BuildResult make_crab();
BuildResult make_cup_and_handle();
BuildResult make_cypher();
BuildResult make_demark_pivots();
BuildResult make_double_top_bottom();
// period must be at least 5.
BuildResult make_dumpling_top(std::size_t period);
BuildResult make_fib_arcs();
BuildResult make_fib_channel();
BuildResult make_fib_confluence();
BuildResult make_fib_extension();
BuildResult make_fib_fan();
BuildResult make_fib_projection();
BuildResult make_fib_retracement();
BuildResult make_fib_time_zones();
BuildResult make_fibonacci_pivots();
BuildResult make_flag_pennant();
BuildResult make_fry_pan_bottom(std::size_t period);
BuildResult make_gartley();
BuildResult make_golden_pocket();
BuildResult make_head_and_shoulders();
BuildResult make_murrey_math_lines(std::size_t period);
BuildResult make_new_price_lines(std::size_t count);
BuildResult make_pivot_reversal(std::size_t left, std::size_t right);
BuildResult make_rectangle_range();
BuildResult make_shark();
BuildResult make_three_drives();
BuildResult make_three_line_break(std::size_t lines);
BuildResult make_triangle();
BuildResult make_triple_top_bottom();
BuildResult make_wedge();
BuildResult make_woodie_pivots();
BuildResult make_zig_zag(double threshold);

}  // namespace zentak::core::chart_patterns
