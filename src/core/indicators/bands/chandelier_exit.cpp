// Chandelier exit: a multiple of the average true range below the last n
// bars' highest high (long) and above their lowest low (short).
#include "core/indicators/bands/bands.hpp"
#include "core/indicators/bands/channel_extremes.hpp"
#include "core/primitives/true_range.hpp"

namespace zentak::core::bands {
namespace {

class ChandelierExit {
  public:
    static constexpr auto fields = CHANDELIER_OUTPUTS;

    ChandelierExit(std::size_t n, double multiplier)
        : extremes_(n), atr_(n), multiplier_(multiplier) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        const auto c = extremes_.update(bar);
        const auto atr = atr_.update(bar);
        if (!atr) return std::nullopt;
        const double d = multiplier_ * *atr;
        return std::array{c->highest - d, c->lowest + d};
    }
    std::size_t warmup() const { return atr_.period(); }

  private:
    ChannelExtremes extremes_;
    AverageTrueRange atr_;
    double multiplier_;
};

}  // namespace

BuildResult make_chandelier_exit(std::size_t period, double multiplier) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<ChandelierExit>(period, multiplier);
}

}  // namespace zentak::core::bands
