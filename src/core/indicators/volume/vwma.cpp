// Volume-weighted moving average of the close; the plain average of the
// closes over a window without volume.
#include "core/indicators/volume/volume.hpp"
#include "core/indicators/volume/volume_weighted.hpp"

namespace zentak::core::volume {
namespace {

class Vwma {
  public:
    // The running sums are recomputed exactly every n updates.
    explicit Vwma(std::size_t n) : window_(n, n) {}

    std::optional<double> step(const Candle& bar) {
        window_.push(bar.close, bar.volume);
        if (!window_.full()) return std::nullopt;
        return window_.weighted_average().value_or(window_.mean_price());
    }
    std::size_t warmup() const { return window_.period(); }

  private:
    PriceVolumeWindow window_;
};

}  // namespace

BuildResult make_vwma(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<Vwma>(period);
}

}  // namespace zentak::core::volume
