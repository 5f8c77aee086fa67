// TTM squeeze: whether the Bollinger bands lie inside the Keltner channel,
// and the momentum of the close about the mid-point of the channel's range
// and its average, as the newest value of a least-squares line.
#include "core/indicators/bands/bands.hpp"
#include "core/indicators/bands/channel_extremes.hpp"
#include "core/primitives/bollinger_core.hpp"
#include "core/primitives/shifted_sums.hpp"
#include "core/primitives/smoothers.hpp"
#include "core/primitives/true_range.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::bands {
namespace {

class TtmSqueeze {
  public:
    static constexpr auto fields = TTM_SQUEEZE_OUTPUTS;

    TtmSqueeze(std::size_t n, double bollinger, double keltner)
        : bollinger_(n, bollinger),
          sma_(n),
          atr_(n),
          extremes_(n),
          momentum_(n),
          keltner_(keltner),
          n_(n) {}

    // The momentum line needs n deviations, the first of which needs n bars:
    // the first value comes on bar 2n − 1.
    std::optional<std::array<double, 2>> step(const Candle& bar) {
        const auto bands = bollinger_.update(bar.close);
        const auto sma = sma_.update(bar.close);
        const auto atr = atr_.update(bar);
        const auto range = extremes_.update(bar);
        if (!sma) return std::nullopt;  // all four have period n: they are warm together
        const double centre = midpoint(midpoint(range->highest, range->lowest), *sma);
        if (!momentum_.update(bar.close - centre)) return std::nullopt;
        const double width = keltner_ * *atr;
        const bool inside = *sma - width <= bands->lower && bands->upper <= *sma + width;
        return std::array{inside ? 1.0 : 0.0, momentum_.fitted_at(double(n_ - 1))};
    }
    std::size_t warmup() const { return 2 * n_ - 1; }

  private:
    BollingerCore bollinger_;
    RingSma sma_;
    AverageTrueRange atr_;
    ChannelExtremes extremes_;
    RegressionWindow momentum_;
    double keltner_;
    std::size_t n_;
};

}  // namespace

BuildResult make_ttm_squeeze(std::size_t period, double bollinger_multiplier,
                             double keltner_multiplier) {
    if (const auto error = check_period_at_least(
            period, 2, "TTM squeeze needs period >= 2 for the momentum regression")) {
        return std::unexpected(*error);
    }
    return make_bar<TtmSqueeze>(period, bollinger_multiplier, keltner_multiplier);
}

}  // namespace zentak::core::bands
