// Chande-Kroll stop: first stops a multiple of the average true range inside
// the last p bars' extremes, then the outermost of the last q of them.
#include "core/indicators/bands/bands.hpp"
#include "core/indicators/bands/channel_extremes.hpp"
#include "core/primitives/true_range.hpp"

namespace zentak::core::bands {
namespace {

class ChandeKrollStop {
  public:
    static constexpr auto fields = STOP_PAIR_OUTPUTS;

    ChandeKrollStop(std::size_t p, double x, std::size_t q)
        : extremes_(p), atr_(p), first_stops_(q), x_(x) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        const auto c = extremes_.update(bar);
        const auto atr = atr_.update(bar);
        if (!atr) return std::nullopt;
        const double d = x_ * *atr;
        // The high stops go through the upper side, the low stops through the
        // lower: the highest high stop and the lowest low stop come out.
        const auto stops = first_stops_.update(c->highest - d, c->lowest + d);
        if (!stops) return std::nullopt;
        return std::array{stops->lowest, stops->highest};
    }
    std::size_t warmup() const { return atr_.period() + first_stops_.period() - 1; }

  private:
    ChannelExtremes extremes_;
    AverageTrueRange atr_;
    ChannelExtremes first_stops_;
    double x_;
};

}  // namespace

BuildResult make_chande_kroll_stop(std::size_t atr_period, double multiplier,
                                   std::size_t stop_period) {
    if (const auto error = check_period(atr_period)) return std::unexpected(*error);
    if (const auto error = check_period(stop_period)) return std::unexpected(*error);
    return make_bar<ChandeKrollStop>(atr_period, multiplier, stop_period);
}

}  // namespace zentak::core::bands
