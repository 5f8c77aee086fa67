// Flag or pennant: a pole followed by a pullback of less than half its
// length; bullish after a rising pole, bearish after a falling one.
#include <cmath>

#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/swing_pattern.hpp"

namespace zentak::core::chart_patterns {
namespace {

struct FlagPennant {
    double operator()(const PivotList<3>& p) const {
        const double pole = p[1].price - p[0].price;
        if (pole == 0.0) return 0.0;
        // The pole ends at a swing high when it rose.
        return std::fabs(p[2].price - p[1].price) < 0.5 * std::fabs(pole) ? p[1].kind : 0.0;
    }
};

}  // namespace

BuildResult make_flag_pennant() {
    return make_bar<SwingPattern<3, FlagPennant>>();
}

}  // namespace zentak::core::chart_patterns
