// Stochastic of the RSI: where the newest RSI lies between the extremes of
// the last k RSI values, in percent.
#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/momentum/rsi_core.hpp"
#include "core/primitives/capped_deque.hpp"
#include "core/primitives/extremes.hpp"

namespace zentak::core::momentum {
namespace {

class StochRsi {
  public:
    StochRsi(std::size_t rsi_period, std::size_t window) : core_(rsi_period), window_(window) {}

    std::optional<double> step(double x) {
        const auto rsi = core_.update(x);
        if (!rsi) return std::nullopt;
        window_.push(*rsi);
        if (!window_.full()) return std::nullopt;
        const auto [lo, hi] = extremes(window_);
        return hi == lo ? 50.0 : 100.0 * (*rsi - lo) / (hi - lo);
    }
    std::size_t warmup() const { return core_.warmup() + window_.capacity() - 1; }

  private:
    RsiCore core_;
    CappedDeque<double> window_;
};

}  // namespace

BuildResult make_stoch_rsi(std::size_t rsi_period, std::size_t window) {
    for (const std::size_t n : {rsi_period, window}) {
        if (const auto error = check_period(n)) return std::unexpected(*error);
    }
    return make_scalar<StochRsi>(rsi_period, window);
}

}  // namespace zentak::core::momentum
