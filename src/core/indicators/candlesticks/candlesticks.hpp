#pragma once

// Builders of the candlestick-pattern detectors, by the number of bars each
// pattern spans. None takes parameters; each answers +1 (bullish form), -1
// (bearish form) or 0 on every bar once it has seen the bars it spans.

#include "core/member.hpp"

namespace zentak::core::candlesticks {

// One bar (one_bar.cpp).
BuildResult make_belt_hold();
BuildResult make_closing_marubozu();
BuildResult make_doji();
BuildResult make_dragonfly_doji();
BuildResult make_gravestone_doji();
BuildResult make_hammer();
BuildResult make_hanging_man();
BuildResult make_high_wave();
BuildResult make_inverted_hammer();
BuildResult make_long_legged_doji();
BuildResult make_long_line();
BuildResult make_marubozu();
BuildResult make_opening_marubozu();
BuildResult make_rickshaw_man();
BuildResult make_shooting_star();
BuildResult make_short_line();
BuildResult make_spinning_top();
BuildResult make_takuri();

// Two bars (two_bar.cpp).
BuildResult make_counterattack();
BuildResult make_doji_star();
BuildResult make_engulfing();
BuildResult make_harami();
BuildResult make_harami_cross();
BuildResult make_homing_pigeon();
BuildResult make_in_neck();
BuildResult make_kicking();
BuildResult make_kicking_by_length();
BuildResult make_matching_low();
BuildResult make_on_neck();
BuildResult make_piercing_dark_cloud();
BuildResult make_separating_lines();
BuildResult make_thrusting();
BuildResult make_tweezer();

// Three bars (three_bar.cpp).
BuildResult make_abandoned_baby();
BuildResult make_advance_block();
BuildResult make_downside_gap_three_methods();
BuildResult make_evening_doji_star();
BuildResult make_gap_side_by_side_white();
BuildResult make_hikkake();
BuildResult make_identical_three_crows();
BuildResult make_morning_doji_star();
BuildResult make_morning_evening_star();
BuildResult make_stalled_pattern();
BuildResult make_stick_sandwich();
BuildResult make_tasuki_gap();
BuildResult make_three_inside();
BuildResult make_three_outside();
BuildResult make_three_soldiers_or_crows();
BuildResult make_three_stars_in_south();
BuildResult make_tower_top_bottom();
BuildResult make_tristar();
BuildResult make_two_crows();
BuildResult make_unique_three_river();
BuildResult make_upside_gap_three_methods();
BuildResult make_upside_gap_two_crows();

// Four bars (four_bar.cpp).
BuildResult make_concealing_baby_swallow();
BuildResult make_hikkake_modified();
BuildResult make_three_line_strike();

// Five bars (five_bar.cpp).
BuildResult make_breakaway();
BuildResult make_falling_three_methods();
BuildResult make_ladder_bottom();
BuildResult make_mat_hold();
BuildResult make_rising_three_methods();

}  // namespace zentak::core::candlesticks
