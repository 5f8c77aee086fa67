// Intraday momentum index: the rising bodies' share of all bodies over the
// last n bars, in percent; 50 over a window of doji bars.
#include <algorithm>

#include "core/indicators/bar_oscillators/bar_oscillators.hpp"
#include "core/indicators/bar_oscillators/pair_sums.hpp"

namespace zentak::core::bar_oscillators {
namespace {

class IntradayMomentumIndex {
  public:
    explicit IntradayMomentumIndex(std::size_t n) : sums_(pair_sums(n)) {}

    std::optional<double> step(const Candle& bar) {
        const double up = std::max(bar.close - bar.open, 0.0);
        const double down = std::max(bar.open - bar.close, 0.0);
        sums_.push({up, down});
        if (!sums_.full()) return std::nullopt;
        const double ups = sums_.settled(UP);
        const double total = ups + sums_.settled(DOWN);
        return total == 0.0 ? 50.0 : 100.0 * ups / total;
    }
    std::size_t warmup() const { return sums_.period(); }

  private:
    static constexpr std::size_t UP = 0, DOWN = 1;

    GuardedWindowSums<2> sums_;
};

}  // namespace

BuildResult make_intraday_momentum_index(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<IntradayMomentumIndex>(period);
}

}  // namespace zentak::core::bar_oscillators
