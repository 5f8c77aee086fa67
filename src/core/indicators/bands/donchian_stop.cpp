// Donchian stops: a long position's stop at the lowest low of the last n
// bars, a short position's at the highest high.
#include "core/indicators/bands/bands.hpp"
#include "core/indicators/bands/channel_extremes.hpp"

namespace zentak::core::bands {
namespace {

class DonchianStop {
  public:
    static constexpr auto fields = STOP_PAIR_OUTPUTS;

    explicit DonchianStop(std::size_t n) : extremes_(n) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        const auto c = extremes_.update(bar);
        if (!c) return std::nullopt;
        return std::array{c->lowest, c->highest};
    }
    std::size_t warmup() const { return extremes_.period(); }

  private:
    ChannelExtremes extremes_;
};

}  // namespace

BuildResult make_donchian_stop(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<DonchianStop>(period);
}

}  // namespace zentak::core::bands
