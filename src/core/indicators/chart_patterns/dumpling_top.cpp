// Dumpling top: a rounded top, bearish.
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/rounded_turn.hpp"

namespace zentak::core::chart_patterns {

BuildResult make_dumpling_top(std::size_t period) {
    // A period below 5 returns this error instead of a reader.
    if (const auto error = check_period_at_least(period, 5, "dumpling top needs period >= 5")) {
        return std::unexpected(*error);
    }
    // This builds the Top form of the rounded-turn reader.
    return make_bar<RoundedTurn>(period, RoundedTurn::Top);
}

}  // namespace zentak::core::chart_patterns
