// Golden pocket: the band between the 61.8 % and 65 % retracements of the
// newest swing.
#include <algorithm>

#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/swing_tool.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::chart_patterns {
namespace {

struct GoldenPocket {
    static constexpr auto fields = GOLDEN_POCKET_OUTPUTS;
    static constexpr std::size_t KEPT = 2, NEEDED = 2, WARMUP = 2;
    // With MOVES false, SwingTool recomputes the band only on bars that confirm a pivot and
    // repeats it in between.
    static constexpr bool MOVES = false;

    static std::array<double, 3> levels(const PivotList<KEPT>& p) {
        const double a = p[0].price;
        const double b = p[1].price;
        // p[0] is the swing's start and p[1] its end; with a = 100 and b = 200, p1 = 138.2 and p2
        // = 135.
        const double p1 = b + 0.618 * (a - b);
        const double p2 = b + 0.65 * (a - b);
        // min and max order the band low to high whichever way the swing ran.
        return {std::min(p1, p2), midpoint(p1, p2), std::max(p1, p2)};
    }
};

}  // namespace

BuildResult make_golden_pocket() {
    return make_bar<SwingTool<GoldenPocket>>();
}

}  // namespace zentak::core::chart_patterns
