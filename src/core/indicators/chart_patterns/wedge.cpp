// Wedge: highs and lows moving the same way, the lows faster in a rising
// wedge (bearish) and the highs faster in a falling one (bullish).
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/swing_pattern.hpp"

namespace zentak::core::chart_patterns {
namespace {

struct Wedge {
    double operator()(const PivotList<4>& p) const {
        const HighsAndLows s = highs_and_lows(p);
        const double highs = s.h2 - s.h1;
        const double lows = s.l2 - s.l1;
        if (lows > highs && lows > 0.0 && highs > 0.0) return -1.0;
        if (lows < 0.0 && highs < 0.0 && highs < lows) return 1.0;
        return 0.0;
    }
};

}  // namespace

BuildResult make_wedge() {
    return make_bar<SwingPattern<4, Wedge>>();
}

}  // namespace zentak::core::chart_patterns
