// AB = CD: a swing, a 38.2 % to 88.6 % retracement of it, and a third leg
// 1.13 to 2.618 times the retracement and within 10 % of the first leg.
#include <cmath>

#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/swing_pattern.hpp"

namespace zentak::core::chart_patterns {
namespace {

struct Abcd {
    double operator()(const PivotList<4>& p) const {
        const double ab = std::fabs(p[1].price - p[0].price);
        const double bc = std::fabs(p[2].price - p[1].price);
        const double cd = std::fabs(p[3].price - p[2].price);
        const bool match =
            within(bc / ab, 0.382, 0.886) && within(cd / bc, 1.13, 2.618) && near(ab, cd, 0.1);
        return match ? by(p[3]) : 0.0;
    }
};

}  // namespace

BuildResult make_abcd() {
    return make_bar<SwingPattern<4, Abcd>>();
}

}  // namespace zentak::core::chart_patterns
