// Fibonacci channel: a base line through pivots A and C, with parallels at
// 0.618, 1 and 1.618 times the distance of B from it, read at the current bar.
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/swing_tool.hpp"

namespace zentak::core::chart_patterns {
namespace {

struct FibChannel {
    static constexpr auto fields = FIB_CHANNEL_OUTPUTS;
    static constexpr std::size_t KEPT = 3, NEEDED = 3, WARMUP = 3;
    static constexpr bool MOVES = true;

    static std::array<double, 4> levels(const PivotList<KEPT>& p, std::uint64_t now) {
        const Pivot& a = p[0];
        const Pivot& b = p[1];
        const Pivot& c = p[2];
        const double slope = (c.price - a.price) / double(c.index - a.index);
        const double base = a.price + slope * bars_since(a, now);
        const double t = b.price - (a.price + slope * double(b.index - a.index));
        return {base, base + 0.618 * t, base + t, base + 1.618 * t};
    }
};

}  // namespace

BuildResult make_fib_channel() {
    return make_bar<SwingTool<FibChannel>>();
}

}  // namespace zentak::core::chart_patterns
