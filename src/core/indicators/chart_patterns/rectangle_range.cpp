// Rectangle range: flat highs over flat lows, read by the newest pivot.
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/swing_pattern.hpp"

namespace zentak::core::chart_patterns {
namespace {

struct RectangleRange {
    double operator()(const PivotList<4>& p) const {
        const HighsAndLows s = highs_and_lows(p);
        return flat(s.h1, s.h2) && flat(s.l1, s.l2) ? by(p[3]) : 0.0;
    }
};

}  // namespace

BuildResult make_rectangle_range() {
    return make_bar<SwingPattern<4, RectangleRange>>();
}

}  // namespace zentak::core::chart_patterns
