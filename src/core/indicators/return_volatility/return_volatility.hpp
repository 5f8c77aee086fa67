#pragma once

// Builders of the return-volatility family. Each checks its own limits and
// answers the indicator or the reason it refused.

#include <cstddef>

#include "core/member.hpp"

namespace zentak::core::return_volatility {

BuildResult make_bipower_variation(std::size_t period);
BuildResult make_ewma_volatility(double lambda);
BuildResult make_garch11(double omega, double alpha, double beta);
BuildResult make_historical_volatility(std::size_t period, std::size_t periods_per_year);
BuildResult make_jump_indicator(std::size_t period, double threshold);
BuildResult make_realized_volatility(std::size_t period);
BuildResult make_rvi_volatility(std::size_t period);
BuildResult make_volatility_of_volatility(std::size_t return_window, std::size_t vol_window);

}  // namespace zentak::core::return_volatility
