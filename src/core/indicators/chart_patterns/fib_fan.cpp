// Fibonacci fan: lines from the start of the newest swing through the 38.2 %,
// 50 % and 61.8 % retracements at its end, read at the current bar.
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/swing_tool.hpp"

namespace zentak::core::chart_patterns {
namespace {

struct FibFan {
    static constexpr auto fields = FIB_FAN_OUTPUTS;
    static constexpr std::size_t KEPT = 2, NEEDED = 2, WARMUP = 2;
    static constexpr bool MOVES = true;

    static std::array<double, 3> levels(const PivotList<KEPT>& p, std::uint64_t now) {
        const Pivot& a = p[0];
        const Pivot& b = p[1];
        const double u = bars_since(a, now) / double(b.index - a.index);
        const double move = b.price - a.price;
        return {a.price + 0.618 * move * u, a.price + 0.5 * move * u, a.price + 0.382 * move * u};
    }
};

}  // namespace

BuildResult make_fib_fan() {
    return make_bar<SwingTool<FibFan>>();
}

}  // namespace zentak::core::chart_patterns
