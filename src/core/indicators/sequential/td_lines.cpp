// TD Lines: the highest high of the last completed buy setup (resistance) and
// the lowest low of the last completed sell setup (support).
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/indicators/sequential/sequential.hpp"
#include "core/indicators/sequential/setup_count.hpp"
#include "core/primitives/capped_deque.hpp"

namespace zentak::core::sequential {
namespace {

// Tracks a run high through each buy run and a run low through each sell run. On every bar whose
// count stands at the setup length, it copies that extreme into its level.
class TdLines {
  public:
    static constexpr auto fields = TD_LINES_OUTPUTS;

    TdLines(std::size_t a, std::size_t setup_length) : closes_(a), setup_(setup_length) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        // The ring hands back nothing until it is full; after that it returns the close a bars
        // earlier.
        const auto earlier = closes_.push(bar.close);
        if (!earlier) return std::nullopt;
        if (bar.close < *earlier) {
            // setup_ still holds the previous bar's count, so a buy count of 0 means this bar
            // opens a new run and its high replaces the old one.
            run_high_ = setup_.buy() == 0 ? bar.high : std::max(run_high_, bar.high);
            run_low_ = INF;
        } else if (bar.close > *earlier) {
            run_low_ = setup_.sell() == 0 ? bar.low : std::min(run_low_, bar.low);
            run_high_ = -INF;
        } else {
            // An equal close resets both counts in SetupCount, so both runs restart here too.
            run_high_ = -INF;
            run_low_ = INF;
        }
        setup_.step(bar.close, *earlier);
        // A completed count stays at the length while its condition holds, so resistance keeps
        // following a rising run high. For example, with length 9, bars 9, 10 and so on each
        // refresh it.
        if (setup_.buy_complete()) {
            resistance_ = run_high_;
        } else if (setup_.sell_complete()) {
            support_ = run_low_;
        }
        // The levels are bar prices, so NaN means not defined yet.
        if (std::isnan(resistance_) && std::isnan(support_)) return std::nullopt;
        return std::array{resistance_, support_};
    }
    // The first comparison comes one bar after the ring of a closes fills.
    std::size_t warmup() const { return closes_.capacity() + 1; }

  private:
    static constexpr double INF = std::numeric_limits<double>::infinity();

    CappedDeque<double> closes_;
    SetupCount setup_;
    double run_high_ = -INF;
    double run_low_ = INF;
    double resistance_ = std::numeric_limits<double>::quiet_NaN();
    double support_ = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace

BuildResult make_td_lines(std::size_t lookback, std::size_t setup_length) {
    // Only the lookback sizes the ring, so only it is checked against MAX_PERIOD.
    if (const auto error = check_counts({lookback, setup_length}, {lookback})) {
        return std::unexpected(*error);
    }
    return make_bar<TdLines>(lookback, setup_length);
}

}  // namespace zentak::core::sequential
