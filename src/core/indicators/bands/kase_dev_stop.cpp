// Kase DevStop: a stop the mean two-bar range plus a multiple of its standard
// deviation away from the most favourable price since the last flip.
#include <algorithm>

#include "core/indicators/bands/bands.hpp"
#include "core/indicators/bands/flipping_stop.hpp"
#include "core/indicators/range_trend/previous_bar.hpp"
#include "core/primitives/bollinger_core.hpp"

namespace zentak::core::bands {
namespace {

class KaseDevStop {
  public:
    static constexpr auto fields = STOP_OUTPUTS;

    // The upper Bollinger band of the two-bar ranges is mean + multiplier·σ,
    // the stop's distance.
    KaseDevStop(std::size_t n, double multiplier) : deviation_(n, multiplier) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        const bool first = !previous_.exists;
        const double two_bar_range =
            std::max(bar.high, previous_.high) - std::min(bar.low, previous_.low);
        previous_.remember(bar);
        if (first) return std::nullopt;
        const auto bands = deviation_.update(two_bar_range);
        if (!bands) return std::nullopt;
        const double dev = bands->upper;
        if (!stop_.started()) {
            stop_.start(true, bar.high - dev);
            extreme_.reset(bar.high);
        } else if (stop_.long_side()) {
            const double keep = extreme_.extend(true, bar.high) - dev;
            if (stop_.update(bar.close, keep, bar.low + dev)) extreme_.reset(bar.low);
        } else {
            const double keep = extreme_.extend(false, bar.low) + dev;
            if (stop_.update(bar.close, keep, bar.high - dev)) extreme_.reset(bar.high);
        }
        return stop_.value();
    }
    std::size_t warmup() const { return deviation_.period() + 1; }

  private:
    range_trend::PreviousBar previous_;
    BollingerCore deviation_;
    FlippingStop stop_;
    SideExtreme extreme_;
};

}  // namespace

BuildResult make_kase_dev_stop(std::size_t period, double multiplier) {
    if (const auto error = check_period_at_least(period, 2, "Kase DevStop period must be >= 2")) {
        return std::unexpected(*error);
    }
    return make_bar<KaseDevStop>(period, multiplier);
}

}  // namespace zentak::core::bands
