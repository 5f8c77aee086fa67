// Fibonacci confluence: the price where the most 38.2 %, 50 % and 61.8 %
// retracements of the last five swings fall within 3 % of each other.
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/swing_tool.hpp"

namespace zentak::core::chart_patterns {
namespace {

struct FibConfluence {
    static constexpr auto fields = FIB_CONFLUENCE_OUTPUTS;
    static constexpr std::size_t KEPT = 6, NEEDED = 3, WARMUP = 3;
    static constexpr bool MOVES = false;
    static constexpr double NEAR = 0.03;

    static std::array<double, 2> levels(const PivotList<KEPT>& p) {
        std::array<double, 3 * (KEPT - 1)> candidates;
        std::size_t count = 0;
        for (std::size_t i = 1; i < p.size(); ++i) {
            const double newer = p[i].price;
            const double move = p[i - 1].price - newer;
            for (const double x : {0.382, 0.5, 0.618}) candidates[count++] = newer + x * move;
        }
        // The cluster of a candidate is every candidate near it, itself
        // included; a later candidate wins a tie.
        std::size_t best = 0;
        std::size_t best_size = 0;
        for (std::size_t j = 0; j < count; ++j) {
            std::size_t size = 0;
            for (std::size_t k = 0; k < count; ++k)
                size += near(candidates[j], candidates[k], NEAR);
            if (size >= best_size) {
                best = j;
                best_size = size;
            }
        }
        double sum = 0.0;
        for (std::size_t k = 0; k < count; ++k) {
            if (near(candidates[best], candidates[k], NEAR)) sum += candidates[k];
        }
        return {sum / double(best_size), double(best_size)};
    }
};

}  // namespace

BuildResult make_fib_confluence() {
    return make_bar<SwingTool<FibConfluence>>();
}

}  // namespace zentak::core::chart_patterns
