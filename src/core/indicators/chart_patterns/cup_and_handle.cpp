// Cup and handle: two rims at one level around the cup, then a handle that
// retraces part of the way into it.
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/swing_pattern.hpp"

namespace zentak::core::chart_patterns {
namespace {

struct CupAndHandle {
    double operator()(const PivotList<4>& p) const {
        const double cup = p[1].price;
        const double rim = p[2].price;
        const double handle = p[3].price;
        if (!flat(p[0].price, rim)) return 0.0;
        if (p[3].kind == SWING_LOW) return handle > cup && rim > handle ? 1.0 : 0.0;
        return cup > handle && handle > rim ? -1.0 : 0.0;
    }
};

}  // namespace

BuildResult make_cup_and_handle() {
    return make_bar<SwingPattern<4, CupAndHandle>>();
}

}  // namespace zentak::core::chart_patterns
