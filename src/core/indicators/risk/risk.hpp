#pragma once

// Builders of the risk and performance ratios. Return members read each input
// as a one-period simple return; level members (the drawdown measures and
// RecoveryFactor) read it as an equity or price level.

#include <cstddef>

#include "core/member.hpp"

namespace zentak::core::risk {

BuildResult make_sharpe_ratio(std::size_t period, double risk_free);
BuildResult make_sortino_ratio(std::size_t period, double target);
BuildResult make_calmar_ratio(std::size_t period);
BuildResult make_sterling_ratio(std::size_t period);
BuildResult make_burke_ratio(std::size_t period);
BuildResult make_martin_ratio(std::size_t period);
BuildResult make_omega_ratio(std::size_t period, double threshold);
BuildResult make_k_ratio(std::size_t period);
BuildResult make_kelly_criterion(std::size_t period);
BuildResult make_gain_loss_ratio(std::size_t period);
BuildResult make_gain_to_pain_ratio(std::size_t period);
BuildResult make_profit_factor(std::size_t period);
BuildResult make_tail_ratio(std::size_t period);
BuildResult make_common_sense_ratio(std::size_t period);
BuildResult make_upside_potential_ratio(std::size_t period, double mar);
BuildResult make_m2_measure(std::size_t period, double risk_free, double benchmark_stddev);
BuildResult make_value_at_risk(std::size_t period, double confidence);
BuildResult make_conditional_value_at_risk(std::size_t period, double confidence);
BuildResult make_win_rate(std::size_t period);
BuildResult make_expectancy(std::size_t period);
BuildResult make_max_drawdown(std::size_t period);
BuildResult make_average_drawdown(std::size_t period);
BuildResult make_pain_index(std::size_t period);
BuildResult make_ulcer_index(std::size_t period);
BuildResult make_recovery_factor();

}  // namespace zentak::core::risk
