// Ease of movement: how far the bar's midpoint moved for its range and
// volume, averaged over n bars.
#include "core/indicators/momentum/previous.hpp"
#include "core/indicators/volume/volume.hpp"
#include "core/primitives/guarded_sums.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::volume {
namespace {

class EaseOfMovement {
  public:
    // The running sum is recomputed exactly every n updates.
    explicit EaseOfMovement(std::size_t n) : sums_(n, n), n_(double(n)) {}

    std::optional<double> step(const Candle& bar) {
        const double mid = midpoint(bar.high, bar.low);
        const auto previous = previous_.exchange(mid);
        if (!previous) return std::nullopt;
        const double ease =
            bar.volume == 0.0 ? 0.0 : (mid - *previous) * (bar.high - bar.low) * 1e8 / bar.volume;
        sums_.push({ease});
        if (!sums_.full()) return std::nullopt;
        // Settled: a window of bars that did not move averages exactly 0.
        return sums_.settled(0) / n_;
    }
    std::size_t warmup() const { return sums_.period() + 1; }

  private:
    GuardedWindowSums<1> sums_;
    double n_;
    momentum::Previous previous_;
};

}  // namespace

BuildResult make_ease_of_movement(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<EaseOfMovement>(period);
}

}  // namespace zentak::core::volume
