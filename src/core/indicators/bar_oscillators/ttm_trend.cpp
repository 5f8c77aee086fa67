// TTM trend: +1 while the close is above the simple average of the median
// price over the last n bars, −1 otherwise.
#include "core/indicators/bar_oscillators/bar_oscillators.hpp"
#include "core/primitives/smoothers.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::bar_oscillators {
namespace {

class TtmTrend {
  public:
    explicit TtmTrend(std::size_t n) : medians_(n) {}

    std::optional<double> step(const Candle& bar) {
        const auto average = medians_.update(midpoint(bar.high, bar.low));
        if (!average) return std::nullopt;
        return bar.close > *average ? 1.0 : -1.0;
    }
    std::size_t warmup() const { return medians_.period(); }

  private:
    RingSma medians_;
};

}  // namespace

BuildResult make_ttm_trend(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<TtmTrend>(period);
}

}  // namespace zentak::core::bar_oscillators
