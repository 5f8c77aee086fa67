// Double top or bottom: two swing highs (or lows) within 3 % of each other.
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/swing_pattern.hpp"

namespace zentak::core::chart_patterns {
namespace {

struct DoubleTopBottom {
    double operator()(const PivotList<3>& p) const {
        return flat(p[0].price, p[2].price) ? by(p[2]) : 0.0;
    }
};

}  // namespace

BuildResult make_double_top_bottom() {
    return make_bar<SwingPattern<3, DoubleTopBottom>>();
}

}  // namespace zentak::core::chart_patterns
