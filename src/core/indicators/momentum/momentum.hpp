#pragma once

// Builders of the momentum-oscillator family, and the component names of its
// multi-output members.

#include <array>
#include <cstddef>
#include <string_view>

#include "core/member.hpp"

namespace zentak::core::momentum {

inline constexpr std::array<std::string_view, 3> MACD_OUTPUTS{"macd", "signal", "histogram"};

BuildResult make_cmo(std::size_t period);
BuildResult make_macd_indicator(std::size_t fast, std::size_t slow, std::size_t signal);

}  // namespace zentak::core::momentum
