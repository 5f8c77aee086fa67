// Relative momentum index: an RSI of the changes over `lookback` inputs,
// with Wilder's plain-division smoothing.
#include "core/indicators/momentum/lookback.hpp"
#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/momentum/rsi_core.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::momentum {
namespace {

// Unlike RsiCore, the gains and losses are changes over lookback inputs, x − x(t − lookback). Each
// is smoothed by its own WilderSmoother and combined by GainLossAverages::strength, which gives 50
// when both are zero.
class Rmi {
  public:
    Rmi(std::size_t period, std::size_t lookback)
        : lookback_(lookback), gains_(period), losses_(period) {}

    std::optional<double> step(double x) {
        const auto old = lookback_.push(x);
        if (!old) return std::nullopt;
        const double d = x - *old;
        const auto gain = gains_.update(d > 0.0 ? d : 0.0);
        const auto loss = losses_.update(d < 0.0 ? -d : 0.0);
        // Both smoothers are fed on every change and share one period, so they become ready on the
        // same input.
        if (!gain || !loss) return std::nullopt;
        return GainLossAverages::strength(*gain, *loss);
    }
    // The first change comes on input lookback + 1, so the first value comes after lookback +
    // period inputs; lookback 3 with period 14 gives input 17.
    std::size_t warmup() const { return gains_.period() + lookback_.period(); }

  private:
    Lookback lookback_;
    WilderSmoother gains_;
    WilderSmoother losses_;
};

}  // namespace

BuildResult make_rmi(std::size_t period, std::size_t lookback) {
    for (const std::size_t n : {period, lookback}) {
        if (const auto error = check_period(n)) return std::unexpected(*error);
    }
    return make_scalar<Rmi>(period, lookback);
}

}  // namespace zentak::core::momentum
