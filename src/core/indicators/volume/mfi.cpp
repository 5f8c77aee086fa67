// Money flow index: the typical price times the volume, split by the
// direction of the typical price, as a ratio of the last n flows up and down.
#include "core/indicators/momentum/previous.hpp"
#include "core/indicators/range_trend/typical_price.hpp"
#include "core/indicators/volume/volume.hpp"
#include "core/primitives/guarded_sums.hpp"

namespace zentak::core::volume {
namespace {

class Mfi {
  public:
    explicit Mfi(std::size_t n) : flows_(n, 16 * std::uint64_t(n)) {}

    std::optional<double> step(const Candle& bar) {
        const double tp = range_trend::typical_price(bar);
        const auto previous = previous_.exchange(tp);
        if (!previous) return std::nullopt;
        const double flow = tp * bar.volume;
        flows_.push({tp > *previous ? flow : 0.0, tp < *previous ? flow : 0.0});
        if (!flows_.full()) return std::nullopt;
        // Both sums are settled: a window of up-moves alone must answer 100,
        // and one of down-moves alone 0, not a residue of the flows that left.
        const double down = flows_.settled(DOWN);
        const double up = flows_.settled(UP);
        if (down == 0.0) return up == 0.0 ? 50.0 : 100.0;
        return 100.0 - 100.0 / (1.0 + up / down);
    }
    std::size_t warmup() const { return flows_.period() + 1; }

  private:
    static constexpr std::size_t UP = 0, DOWN = 1;

    GuardedWindowSums<2> flows_;
    momentum::Previous previous_;
};

}  // namespace

BuildResult make_mfi(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<Mfi>(period);
}

}  // namespace zentak::core::volume
