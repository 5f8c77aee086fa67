/*
 * Declares the builders of the cycle and filter indicators, each taking its parameters and
 * returning a BuildResult, and names the components of the two-output members. check_period_pair
 * is the shared check for builders whose two periods must be strictly ordered, such as the fast
 * and slow periods of the decycler oscillator.
 */
#pragma once

// Builders of the cycle and filter family, and the component names of its
// multi-output members.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/member.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::cycles {

// Two names each, one for each component of those members' outputs.
inline constexpr std::array<std::string_view, 2> MAMA_OUTPUTS{"mama", "fama"};
inline constexpr std::array<std::string_view, 2> HT_PHASOR_OUTPUTS{"inphase", "quadrature"};

// Two periods where the first must be the shorter: zero first, then the
// order, then both held to the common limit.
inline std::optional<CoreError> check_period_pair(std::size_t shorter, std::size_t longer,
                                                  std::string_view not_shorter) {
    // Zero is tested first, so both (0, 5) and (5, 0) report a zero period rather than a bad
    // order.
    if (shorter == 0 || longer == 0) return CoreError::zero_period();
    // Equal periods fail too: (10, 10) gets the caller's message.
    if (shorter >= longer) return CoreError::invalid_period(not_shorter);
    // The shorter period's error is returned before the longer one is looked at. A nullopt from
    // both means the pair is accepted.
    if (const auto error = check_period(shorter)) return error;
    return check_period(longer);
}

BuildResult make_adaptive_cycle();
BuildResult make_adaptive_laguerre_filter(std::size_t period);
BuildResult make_autocorrelation_periodogram(std::size_t min_period, std::size_t max_period);
BuildResult make_bandpass_filter(std::size_t period, double bandwidth);
BuildResult make_cybernetic_cycle(std::size_t period);
BuildResult make_decycler(std::size_t period);
BuildResult make_decycler_oscillator(std::size_t fast, std::size_t slow);
BuildResult make_ehlers_stochastic(std::size_t period);
BuildResult make_empirical_mode_decomposition(std::size_t period, double fraction);
BuildResult make_even_better_sinewave(std::size_t hp_period, std::size_t smoothing_period);
BuildResult make_fama(double fast_limit, double slow_limit);
BuildResult make_highpass_filter(std::size_t period);
BuildResult make_hilbert_dominant_cycle();
BuildResult make_ht_dc_phase();
BuildResult make_ht_phasor();
BuildResult make_ht_trend_mode();
BuildResult make_instantaneous_trendline(std::size_t period);
BuildResult make_mama(double fast_limit, double slow_limit);
BuildResult make_reflex(std::size_t period);
BuildResult make_roofing_filter(std::size_t lp_period, std::size_t hp_period);
BuildResult make_sine_wave();
BuildResult make_super_smoother(std::size_t period);
BuildResult make_trendflex(std::size_t period);

}  // namespace zentak::core::cycles
