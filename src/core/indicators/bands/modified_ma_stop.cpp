// Modified moving-average stop: Wilder's average of the closes as a stop that
// only tightens while the close stays on its side, and restarts at the
// average when the close crosses it.
#include "core/indicators/bands/bands.hpp"
#include "core/indicators/bands/flipping_stop.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::bands {
namespace {

class ModifiedMaStop {
  public:
    static constexpr auto fields = STOP_OUTPUTS;

    explicit ModifiedMaStop(std::size_t n) : ma_(n) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        const auto ma = ma_.update(bar.close);
        if (!ma) return std::nullopt;
        if (!stop_.started()) {
            stop_.start(*ma <= bar.close, *ma);
        } else {
            stop_.update(bar.close, *ma, *ma);
        }
        return stop_.value();
    }
    std::size_t warmup() const { return ma_.period(); }

  private:
    WilderSmoother ma_;
    FlippingStop stop_;
};

}  // namespace

BuildResult make_modified_ma_stop(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<ModifiedMaStop>(period);
}

}  // namespace zentak::core::bands
