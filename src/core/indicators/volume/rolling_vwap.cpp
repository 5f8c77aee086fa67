// Volume-weighted average price of the last n bars.
#include "core/indicators/range_trend/typical_price.hpp"
#include "core/indicators/volume/volume.hpp"
#include "core/indicators/volume/volume_weighted.hpp"

namespace zentak::core::volume {
namespace {

class RollingVwap {
  public:
    // The exact sums are recomputed every 16 windows of pushes, and the product is taken in
    // std::uint64_t.
    explicit RollingVwap(std::size_t n) : window_(n, 16 * std::uint64_t(n)) {}

    std::optional<double> step(const Candle& bar) {
        window_.push(range_trend::typical_price(bar), bar.volume);
        // With n = 3, the first value comes on the third bar, which matches warmup.
        if (!window_.full()) return std::nullopt;
        // This stays empty while every volume in the window is 0, whereas Vwma falls back to the
        // mean price.
        return window_.weighted_average();
    }
    std::size_t warmup() const { return window_.period(); }

  private:
    PriceVolumeWindow window_;
};

}  // namespace

BuildResult make_rolling_vwap(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<RollingVwap>(period);
}

}  // namespace zentak::core::volume
