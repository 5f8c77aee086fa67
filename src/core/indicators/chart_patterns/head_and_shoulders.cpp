// Head and shoulders: a head between two shoulders at one level, with the two
// troughs (or peaks, in the inverse form) between them at one level too.
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/swing_pattern.hpp"

namespace zentak::core::chart_patterns {
namespace {

struct HeadAndShoulders {
    double operator()(const PivotList<5>& p) const {
        const double left = p[0].price;
        const double head = p[2].price;
        const double right = p[4].price;
        const bool shoulders = near(left, right, 0.03) && near(p[1].price, p[3].price, 0.03);
        if (left > head) {
            // Inverse: the head is the lowest low.
            return right > head && p[4].kind == SWING_LOW && shoulders ? 1.0 : 0.0;
        }
        return p[4].kind == SWING_HIGH && shoulders && head > left && head > right ? -1.0 : 0.0;
    }
};

}  // namespace

BuildResult make_head_and_shoulders() {
    return make_bar<SwingPattern<5, HeadAndShoulders>>();
}

}  // namespace zentak::core::chart_patterns
