// Automatic Fibonacci: the retracement levels of the longest of the last five
// swings.
#include <cmath>

#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/swing_tool.hpp"

namespace zentak::core::chart_patterns {
namespace {

struct AutoFib {
    static constexpr auto fields = RETRACEMENT_OUTPUTS;
    static constexpr std::size_t KEPT = 6, NEEDED = 2, WARMUP = 2;
    static constexpr bool MOVES = false;

    static std::array<double, 7> levels(const PivotList<KEPT>& p) {
        std::size_t longest = 1;
        double length = std::fabs(p[1].price - p[0].price);
        for (std::size_t i = 2; i < p.size(); ++i) {
            // A later swing of the same length wins.
            const double l = std::fabs(p[i].price - p[i - 1].price);
            if (l >= length) {
                length = l;
                longest = i;
            }
        }
        return retracement(p[longest - 1].price, p[longest].price);
    }
};

}  // namespace

BuildResult make_auto_fib() {
    return make_bar<SwingTool<AutoFib>>();
}

}  // namespace zentak::core::chart_patterns
