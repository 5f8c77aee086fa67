// Fibonacci extension: the newest swing carried on past its end, at 1.272 to
// 2.618 times its length from its start.
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/swing_tool.hpp"

namespace zentak::core::chart_patterns {
namespace {

struct FibExtension {
    static constexpr auto fields = FIB_EXTENSION_OUTPUTS;
    static constexpr std::size_t KEPT = 2, NEEDED = 2, WARMUP = 2;
    static constexpr bool MOVES = false;

    static std::array<double, 5> levels(const PivotList<KEPT>& p) {
        const double a = p[0].price;
        const double move = p[1].price - a;
        return {a + 1.272 * move, a + 1.414 * move, a + 1.618 * move, a + 2.0 * move,
                a + 2.618 * move};
    }
};

}  // namespace

BuildResult make_fib_extension() {
    return make_bar<SwingTool<FibExtension>>();
}

}  // namespace zentak::core::chart_patterns
