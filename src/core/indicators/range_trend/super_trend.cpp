// SuperTrend: ATR bands around the bar's mid-point that only tighten while
// the trend holds; the answer is the band on the trend's side.
#include "core/indicators/range_trend/range_trend.hpp"
#include "core/primitives/smoothers.hpp"
#include "core/primitives/true_range.hpp"

namespace zentak::core::range_trend {
namespace {

class SuperTrend {
  public:
    static constexpr auto fields = SUPER_TREND_OUTPUTS;

    SuperTrend(std::size_t n, double multiplier) : atr_(n), multiplier_(multiplier) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        const auto atr = atr_.update(bar);
        // No answer until the ATR answers, so warmup follows its period.
        if (!atr) return std::nullopt;
        const double mid = midpoint(bar.high, bar.low);
        const double width = multiplier_ * *atr;
        double upper = mid + width;
        double lower = mid - width;
        if (has_previous_) {
            // The new upper band is kept only if it is lower, or if the previous close broke above
            // the old band; with an old band of 110, a new one of 112 and a previous close of 108,
            // the band stays 110.
            if (!(upper < upper_ || previous_close_ > upper_)) upper = upper_;
            // Mirror of the upper rule: the lower band only rises unless the previous close fell
            // under it.
            if (!(lower > lower_ || previous_close_ < lower_)) lower = lower_;
        }
        // Down turns up only when the close exceeds the upper band, and up turns down only when it
        // falls under the lower. direction_ starts at 1.0, so the first answered bar reads as up
        // unless its close is under its lower band.
        if (direction_ < 0.0) {
            direction_ = bar.close <= upper ? -1.0 : 1.0;
        } else {
            direction_ = bar.close >= lower ? 1.0 : -1.0;
        }
        upper_ = upper;
        lower_ = lower;
        previous_close_ = bar.close;
        has_previous_ = true;
        return std::array{direction_ > 0.0 ? lower : upper, direction_};
    }
    std::size_t warmup() const { return atr_.period(); }

  private:
    AverageTrueRange atr_;
    double multiplier_;
    double upper_ = 0.0;
    double lower_ = 0.0;
    double previous_close_ = 0.0;
    double direction_ = 1.0;
    // False on the first answered bar, so that bar uses its raw bands.
    bool has_previous_ = false;
};

}  // namespace

BuildResult make_super_trend(std::size_t atr_period, double multiplier) {
    if (const auto error = check_period(atr_period)) return std::unexpected(*error);
    return make_bar<SuperTrend>(atr_period, multiplier);
}

}  // namespace zentak::core::range_trend
