// Chaikin money flow: the money-flow volume of the last n bars over their
// volume.
#include "core/indicators/volume/money_flow.hpp"
#include "core/indicators/volume/volume.hpp"
#include "core/primitives/guarded_sums.hpp"

namespace zentak::core::volume {
namespace {

class ChaikinMoneyFlow {
  public:
    explicit ChaikinMoneyFlow(std::size_t n) : sums_(n, 16 * std::uint64_t(n)) {}

    std::optional<double> step(const Candle& bar) {
        sums_.push({money_flow_volume(bar), bar.volume});
        if (!sums_.full()) return std::nullopt;
        // Settled: the bars that left must not leave a residue that passes for
        // volume, or for money flow in a window that has none.
        const double volume = sums_.settled(VOLUME);
        const double flow = sums_.settled(FLOW);
        if (volume == 0.0) return 0.0;
        return flow / volume;
    }
    std::size_t warmup() const { return sums_.period(); }

  private:
    static constexpr std::size_t FLOW = 0, VOLUME = 1;

    GuardedWindowSums<2> sums_;
};

}  // namespace

BuildResult make_chaikin_money_flow(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<ChaikinMoneyFlow>(period);
}

}  // namespace zentak::core::volume
