// Trend intensity index: the share of the last n deviations from an SMA
// that lie above it, weighted by their size.
#include <algorithm>

#include "core/indicators/momentum/gain_loss_window.hpp"
#include "core/indicators/momentum/momentum.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::momentum {
namespace {

class Tii {
  public:
    Tii(std::size_t sma_period, std::size_t window) : sma_(sma_period), deviations_(window) {}

    std::optional<double> step(double x) {
        const auto sma = sma_.update(x);
        if (!sma) return std::nullopt;
        deviations_.push(x - *sma);
        if (!deviations_.full()) return std::nullopt;
        const double pos = deviations_.gains();
        const double total = pos + deviations_.losses();
        return total <= 0.0 ? 50.0 : std::clamp(100.0 * pos / total, 0.0, 100.0);
    }
    std::size_t warmup() const { return sma_.period() + deviations_.capacity() - 1; }

  private:
    RingSma sma_;
    GainLossWindow deviations_;
};

}  // namespace

BuildResult make_tii(std::size_t sma_period, std::size_t window) {
    for (const std::size_t n : {sma_period, window}) {
        if (const auto error = check_period(n)) return std::unexpected(*error);
    }
    return make_scalar<Tii>(sma_period, window);
}

}  // namespace zentak::core::momentum
