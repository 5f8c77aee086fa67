// Donchian channel: the highest high and lowest low of the last n bars and
// their mid-point.
#include "core/indicators/bands/bands.hpp"
#include "core/indicators/bands/channel_extremes.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::bands {
namespace {

class Donchian {
  public:
    static constexpr auto fields = BAND_OUTPUTS;

    explicit Donchian(std::size_t n) : extremes_(n) {}

    std::optional<std::array<double, 3>> step(const Candle& bar) {
        const auto c = extremes_.update(bar);
        if (!c) return std::nullopt;
        return std::array{c->highest, midpoint(c->highest, c->lowest), c->lowest};
    }
    std::size_t warmup() const { return extremes_.period(); }

  private:
    ChannelExtremes extremes_;
};

}  // namespace

BuildResult make_donchian(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<Donchian>(period);
}

}  // namespace zentak::core::bands
