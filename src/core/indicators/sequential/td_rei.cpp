// TD Range Expansion Index: the signed moves of the high and the low over two
// bars, counted only where the bars still overlap those of five to eight bars
// earlier, against the same moves unsigned, over n bars.
#include <algorithm>
#include <cmath>

#include "core/indicators/sequential/countdown.hpp"
#include "core/indicators/sequential/sequential.hpp"
#include "core/indicators/sequential/window_sums.hpp"

namespace zentak::core::sequential {
namespace {

class TdRei {
  public:
    explicit TdRei(std::size_t n) : bars_(RING), moves_(n) {}

    std::optional<double> step(const Candle& candle) {
        const CountBar bar{candle.high, candle.low, candle.close};
        if (!bars_.full()) {
            bars_.push(bar);
            return std::nullopt;
        }
        // k bars back.
        const auto back = [this](std::size_t k) -> const CountBar& { return bars_[RING - k]; };
        const double h2 = back(2).high;
        const double l2 = back(2).low;
        const bool overlaps = (bar.high >= back(5).low || bar.high >= back(6).low) &&
                              (bar.low <= back(5).high || bar.low <= back(6).high);
        const bool overlapped = (h2 >= back(7).close || h2 >= back(8).close) &&
                                (l2 <= back(7).close || l2 <= back(8).close);
        const double signed_move = overlaps || overlapped ? (bar.high - h2) + (bar.low - l2) : 0.0;
        const double move = std::fabs(bar.high - h2) + std::fabs(bar.low - l2);
        moves_.push({signed_move, move});
        bars_.push(bar);
        if (!moves_.full()) return std::nullopt;
        const auto [signed_sum, sum] = sums_oldest_first(moves_);
        if (sum == 0.0) return 0.0;
        // Each |signed move| is at most its move; the clamp absorbs rounding.
        return std::clamp(100.0 * signed_sum / sum, -100.0, 100.0);
    }
    std::size_t warmup() const { return moves_.capacity() + RING; }

  private:
    static constexpr std::size_t RING = 8;

    CappedDeque<CountBar> bars_;
    CappedDeque<std::array<double, 2>> moves_;
};

}  // namespace

BuildResult make_td_rei(std::size_t n) {
    if (const auto error = check_period(n)) return std::unexpected(*error);
    return make_bar<TdRei>(n);
}

}  // namespace zentak::core::sequential
