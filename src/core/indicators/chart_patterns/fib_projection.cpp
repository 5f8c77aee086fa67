// Fibonacci projection: the swing A to B repeated from C, at 0.618 to 2.618
// times its length.
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/swing_tool.hpp"

namespace zentak::core::chart_patterns {
namespace {

struct FibProjection {
    static constexpr auto fields = FIB_PROJECTION_OUTPUTS;
    static constexpr std::size_t KEPT = 3, NEEDED = 3, WARMUP = 3;
    static constexpr bool MOVES = false;

    static std::array<double, 4> levels(const PivotList<KEPT>& p) {
        const double move = p[1].price - p[0].price;
        const double c = p[2].price;
        return {c + 0.618 * move, c + 1.0 * move, c + 1.618 * move, c + 2.618 * move};
    }
};

}  // namespace

BuildResult make_fib_projection() {
    return make_bar<SwingTool<FibProjection>>();
}

}  // namespace zentak::core::chart_patterns
