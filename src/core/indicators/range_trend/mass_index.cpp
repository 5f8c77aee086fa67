// Mass index: the sum of the last s ratios of a single to a double exponential
// average of the bar's range.
#include "core/indicators/range_trend/range_trend.hpp"
#include "core/primitives/ema_chain.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::range_trend {
namespace {

class MassIndex {
  public:
    MassIndex(std::size_t e, std::size_t s)
        : averages_(e), ratios_(s, 16 * std::uint64_t(s)), warmup_(s + 2 * e - 2) {}

    std::optional<double> step(const Candle& bar) {
        // Nothing when the first average is not finite; the second one is
        // fed only with finite values.
        const auto averages = averages_.update(bar.high - bar.low);
        if (!averages) return std::nullopt;
        const auto [single, twice] = *averages;
        ratios_.push(twice == 0.0 ? 1.0 : single / twice);
        if (!ratios_.full()) return std::nullopt;
        return ratios_.sum();
    }
    std::size_t warmup() const { return warmup_; }

  private:
    EmaChain<2> averages_;
    WindowSum ratios_;
    std::size_t warmup_;
};

}  // namespace

BuildResult make_mass_index(std::size_t ema_period, std::size_t sum_period) {
    if (const auto error = check_period(ema_period)) return std::unexpected(*error);
    if (const auto error = check_period(sum_period)) return std::unexpected(*error);
    return make_bar<MassIndex>(ema_period, sum_period);
}

}  // namespace zentak::core::range_trend
