// Time-segmented volume: the sum of volume times the change of the close
// over the last n bars.
#include "core/indicators/momentum/previous.hpp"
#include "core/indicators/volume/volume.hpp"
#include "core/primitives/guarded_sums.hpp"

namespace zentak::core::volume {
namespace {

class Tsv {
  public:
    explicit Tsv(std::size_t n) : sums_(n, 16 * std::uint64_t(n)) {}

    std::optional<double> step(const Candle& bar) {
        const auto pc = previous_.exchange(bar.close);
        if (!pc) return std::nullopt;
        sums_.push({bar.volume * (bar.close - *pc)});
        if (!sums_.full()) return std::nullopt;
        // Settled: a window of unchanged closes sums to exactly 0.
        return sums_.settled(0);
    }
    std::size_t warmup() const { return sums_.period() + 1; }

  private:
    GuardedWindowSums<1> sums_;
    momentum::Previous previous_;
};

}  // namespace

BuildResult make_tsv(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<Tsv>(period);
}

}  // namespace zentak::core::volume
