/*
 * Declares one builder per indicator of the family. Each takes its periods and other parameters
 * and returns a BuildResult: the built member, or the error that refused it. Several builders
 * share helpers, such as the moment builder used for standard deviation, variance and z-score.
 */
#pragma once

// Builders of the statistics and regression family. Each checks its own
// limits and answers the indicator or the reason it refused.

#include <cstddef>

#include "core/member.hpp"

namespace zentak::core::statistics {

BuildResult make_autocorrelation(std::size_t period, std::size_t lag);
BuildResult make_bollinger_bandwidth(std::size_t period, double multiplier);
BuildResult make_coefficient_of_variation(std::size_t period);
BuildResult make_correlation_trend_indicator(std::size_t period);
BuildResult make_detrended_std_dev(std::size_t period);
BuildResult make_hurst_exponent(std::size_t period, std::size_t chunks);
BuildResult make_jarque_bera(std::size_t period);
BuildResult make_kurtosis(std::size_t period);
BuildResult make_lin_reg_angle(std::size_t period);
BuildResult make_lin_reg_intercept(std::size_t period);
BuildResult make_lin_reg_slope(std::size_t period);
BuildResult make_linear_regression(std::size_t period);
BuildResult make_median_absolute_deviation(std::size_t period);
BuildResult make_percent_b(std::size_t period, double multiplier);
BuildResult make_polarized_fractal_efficiency(std::size_t period, std::size_t smoothing);
BuildResult make_r_squared(std::size_t period);
BuildResult make_rolling_iqr(std::size_t period);
BuildResult make_rolling_min_max_scaler(std::size_t period);
BuildResult make_rolling_percentile_rank(std::size_t period);
BuildResult make_rolling_quantile(std::size_t period, double q);
BuildResult make_skewness(std::size_t period);
// Refuses a period below 3, because the residuals are divided by period − 2.
BuildResult make_standard_error(std::size_t period);
BuildResult make_std_dev(std::size_t period);
// Refuses a period below 2 through the shared regression builder. It answers the fitted line at x
// equal to the window capacity.
BuildResult make_tsf(std::size_t period);
BuildResult make_variance(std::size_t period);
// Its first value comes on input period + 1, because the path needs period one-step changes.
BuildResult make_vertical_horizontal_filter(std::size_t period);
// Answers 0 on a window whose variance is exactly 0, instead of dividing by it.
BuildResult make_z_score(std::size_t period);

}  // namespace zentak::core::statistics
