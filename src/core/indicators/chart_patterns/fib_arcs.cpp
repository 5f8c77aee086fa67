// Fibonacci arcs: retracement levels of the newest swing that close in on its
// end as the bars since it pass the swing's own length, along a quarter
// ellipse.
#include <algorithm>
#include <cmath>

#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/swing_tool.hpp"

namespace zentak::core::chart_patterns {
namespace {

struct FibArcs {
    static constexpr auto fields = FIB_ARCS_OUTPUTS;
    static constexpr std::size_t KEPT = 2, NEEDED = 2, WARMUP = 2;
    static constexpr bool MOVES = true;

    static std::array<double, 3> levels(const PivotList<KEPT>& p, std::uint64_t now) {
        const Pivot& a = p[0];
        const Pivot& b = p[1];
        // Pivots are made on different bars, the newer later, so the span is
        // never zero.
        const double u = bars_since(b, now) / double(b.index - a.index);
        const double f = std::sqrt(std::max(1.0 - u * u, 0.0));
        const double move = a.price - b.price;
        return {b.price + 0.382 * move * f, b.price + 0.5 * move * f, b.price + 0.618 * move * f};
    }
};

}  // namespace

BuildResult make_fib_arcs() {
    return make_bar<SwingTool<FibArcs>>();
}

}  // namespace zentak::core::chart_patterns
