// Fisher transform of the RSI rescaled to [−1, 1].
#include <algorithm>
#include <cmath>

#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/momentum/rsi_core.hpp"

namespace zentak::core::momentum {
namespace {

class FisherRsi {
  public:
    explicit FisherRsi(std::size_t n) : core_(n) {}

    std::optional<double> step(double x) {
        const auto rsi = core_.update(x);
        if (!rsi) return std::nullopt;
        // An RSI of 0..100 maps to −1..1. The clamp keeps the log finite: at an RSI of 100, v =
        // 0.999 gives about 3.80 instead of infinity.
        const double v = std::clamp((*rsi - 50.0) / 50.0, -0.999, 0.999);
        return 0.5 * std::log((1.0 + v) / (1.0 - v));
    }
    // The transform adds no delay, so output starts with the RSI's first value.
    std::size_t warmup() const { return core_.warmup(); }

  private:
    RsiCore core_;
};

}  // namespace

BuildResult make_fisher_rsi(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<FisherRsi>(period);
}

}  // namespace zentak::core::momentum
