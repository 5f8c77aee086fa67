#pragma once

// Builders of the entropy, complexity and regime family: two entropy
// measures of a window, two labels of the series' state (−1, 0 or +1) and
// three trailing stops.

#include <cstddef>

#include "core/member.hpp"

namespace zentak::core::regime {

BuildResult make_sample_entropy(std::size_t period, std::size_t m, double r_factor);
BuildResult make_shannon_entropy(std::size_t period, std::size_t bins);
BuildResult make_trend_label(std::size_t period);
BuildResult make_regime_label(std::size_t vol_period, std::size_t lookback);
BuildResult make_percentage_trailing_stop(double percent);
BuildResult make_renko_trailing_stop(double brick_size);
BuildResult make_step_trailing_stop(double step);

}  // namespace zentak::core::regime
