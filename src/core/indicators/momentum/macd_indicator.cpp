// Moving-average convergence/divergence: the MACD line, its exponential
// signal line and their difference.
#include <cmath>

#include "core/indicators/momentum/macd_core.hpp"
#include "core/indicators/momentum/momentum.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::momentum {
namespace {

class MacdIndicator {
  public:
    static constexpr auto fields = MACD_OUTPUTS;

    MacdIndicator(std::size_t fast, std::size_t slow, std::size_t signal)
        : macd_(fast, slow), signal_(signal) {}

    std::optional<std::array<double, 3>> step(double x) {
        const auto macd = macd_.update(x);
        if (!macd || !std::isfinite(*macd)) return std::nullopt;
        const auto signal = signal_.update(*macd);
        if (!signal) return std::nullopt;
        return std::array{*macd, *signal, *macd - *signal};
    }
    std::size_t warmup() const { return macd_.warmup() + signal_.period() - 1; }

  private:
    MacdCore macd_;
    Ema signal_;
};

}  // namespace

BuildResult make_macd_indicator(std::size_t fast, std::size_t slow, std::size_t signal) {
    if (fast == 0 || slow == 0 || signal == 0) return std::unexpected(CoreError::zero_period());
    if (fast >= slow) {
        return std::unexpected(
            CoreError::invalid_period("fast period must be strictly less than slow period"));
    }
    for (const std::size_t n : {fast, slow, signal}) {
        if (const auto error = check_period(n)) return std::unexpected(*error);
    }
    return make_scalar<MacdIndicator>(fast, slow, signal);
}

}  // namespace zentak::core::momentum
