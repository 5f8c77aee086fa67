// Fibonacci retracement: the standard retracement levels of the newest swing,
// from its end (level 0) back to its start (level 1).
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/swing_tool.hpp"

namespace zentak::core::chart_patterns {
namespace {

struct FibRetracement {
    static constexpr auto fields = RETRACEMENT_OUTPUTS;
    static constexpr std::size_t KEPT = 2, NEEDED = 2, WARMUP = 2;
    static constexpr bool MOVES = false;

    static std::array<double, 7> levels(const PivotList<KEPT>& p) {
        return retracement(p[0].price, p[1].price);
    }
};

}  // namespace

BuildResult make_fib_retracement() {
    return make_bar<SwingTool<FibRetracement>>();
}

}  // namespace zentak::core::chart_patterns
