// Fibonacci time zones: whether the bars since the newest pivot number a term
// of 1, 2, 3, 5, 8, … and how many bars are left to the next term.
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/swing_tool.hpp"

namespace zentak::core::chart_patterns {
namespace {

struct FibTimeZones {
    static constexpr auto fields = FIB_TIME_ZONES_OUTPUTS;
    static constexpr std::size_t KEPT = 2, NEEDED = 1, WARMUP = 2;
    static constexpr bool MOVES = true;

    static std::array<double, 2> levels(const PivotList<KEPT>& p, std::uint64_t now) {
        const std::uint64_t g = now - p.newest().index;
        if (g == 0) return {0.0, 1.0};
        // term is the largest term up to g, next the first one beyond it. The
        // terms pass 2^64 only after 1.2e19 bars, so their sums never wrap.
        std::uint64_t term = 1;
        std::uint64_t next = 2;
        while (next <= g) {
            const std::uint64_t after = term + next;
            term = next;
            next = after;
        }
        return {term == g ? 1.0 : 0.0, double(next - g)};
    }
};

}  // namespace

BuildResult make_fib_time_zones() {
    return make_bar<SwingTool<FibTimeZones>>();
}

}  // namespace zentak::core::chart_patterns
