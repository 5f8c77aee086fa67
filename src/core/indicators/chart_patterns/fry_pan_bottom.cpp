// Frying pan bottom: a rounded bottom, bullish.
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/rounded_turn.hpp"

namespace zentak::core::chart_patterns {

BuildResult make_fry_pan_bottom(std::size_t period) {
    if (const auto error =
            check_period_at_least(period, 5, "frying pan bottom needs period >= 5")) {
        return std::unexpected(*error);
    }
    // Bottom negates the closes: it answers +1 when the lowest close first falls in the window's
    // middle half and the newest close ends above the oldest.
    return make_bar<RoundedTurn>(period, RoundedTurn::Bottom);
}

}  // namespace zentak::core::chart_patterns
