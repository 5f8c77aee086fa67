// Three drives: three drives of similar length, each 1.13 to 1.75 times the
// correction before it, the corrections of similar length too.
#include <cmath>

#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/swing_pattern.hpp"

namespace zentak::core::chart_patterns {
namespace {

struct ThreeDrives {
    double operator()(const PivotList<7>& p) const {
        const auto leg = [&p](std::size_t from) {
            return std::fabs(p[from + 1].price - p[from].price);
        };
        const double c1 = leg(0), d1 = leg(1), c2 = leg(2), d2 = leg(3), c3 = leg(4), d3 = leg(5);
        const bool drives = within(d1 / c1, 1.13, 1.75) && within(d2 / c2, 1.13, 1.75) &&
                            within(d3 / c3, 1.13, 1.75);
        const bool similar =
            near(d1, d2, 0.2) && near(d2, d3, 0.2) && near(c1, c2, 0.3) && near(c2, c3, 0.3);
        return drives && similar ? by(p[6]) : 0.0;
    }
};

}  // namespace

BuildResult make_three_drives() {
    return make_bar<SwingPattern<7, ThreeDrives>>();
}

}  // namespace zentak::core::chart_patterns
