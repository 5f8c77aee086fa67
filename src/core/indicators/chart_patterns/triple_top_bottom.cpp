// Triple top or bottom: three swing highs (or lows), each within 3 % of the
// one before.
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/swing_pattern.hpp"

namespace zentak::core::chart_patterns {
namespace {

struct TripleTopBottom {
    double operator()(const PivotList<5>& p) const {
        return flat(p[0].price, p[2].price) && flat(p[2].price, p[4].price) ? by(p[4]) : 0.0;
    }
};

}  // namespace

BuildResult make_triple_top_bottom() {
    return make_bar<SwingPattern<5, TripleTopBottom>>();
}

}  // namespace zentak::core::chart_patterns
