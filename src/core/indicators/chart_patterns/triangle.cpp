// Triangle: ascending (flat highs over rising lows, bullish), descending
// (falling highs over flat lows, bearish) or symmetrical (falling highs and
// rising lows, read by the newest pivot).
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/swing_pattern.hpp"

namespace zentak::core::chart_patterns {
namespace {

struct Triangle {
    double operator()(const PivotList<4>& p) const {
        const HighsAndLows s = highs_and_lows(p);
        const bool flat_lows = flat(s.l1, s.l2);
        const bool rising_lows = s.l2 > 1.03 * s.l1;
        const bool falling_highs = s.h2 < 0.97 * s.h1;
        if (flat(s.h1, s.h2)) {
            if (rising_lows) return 1.0;
            return falling_highs && flat_lows ? -1.0 : 0.0;
        }
        if (!falling_highs) return 0.0;
        if (flat_lows) return -1.0;
        return rising_lows ? by(p[3]) : 0.0;
    }
};

}  // namespace

BuildResult make_triangle() {
    return make_bar<SwingPattern<4, Triangle>>();
}

}  // namespace zentak::core::chart_patterns
