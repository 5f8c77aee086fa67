#pragma once

// Builders of the cycle and filter family.

#include <cstddef>

#include "core/member.hpp"

namespace zentak::core::cycles {

BuildResult make_adaptive_laguerre_filter(std::size_t period);
BuildResult make_bandpass_filter(std::size_t period, double bandwidth);
BuildResult make_cybernetic_cycle(std::size_t period);
BuildResult make_decycler(std::size_t period);
BuildResult make_decycler_oscillator(std::size_t fast, std::size_t slow);
BuildResult make_ehlers_stochastic(std::size_t period);
BuildResult make_even_better_sinewave(std::size_t hp_period, std::size_t smoothing_period);
BuildResult make_highpass_filter(std::size_t period);
BuildResult make_instantaneous_trendline(std::size_t period);
BuildResult make_reflex(std::size_t period);
BuildResult make_roofing_filter(std::size_t lp_period, std::size_t hp_period);
BuildResult make_super_smoother(std::size_t period);
BuildResult make_trendflex(std::size_t period);

}  // namespace zentak::core::cycles
