// MACD on zero-lag averages: the spread of a fast and a slow zero-lag EMA,
// with a zero-lag signal line.
#include <cmath>

#include "core/indicators/momentum/macd_core.hpp"
#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/moving_averages/zlema.hpp"

namespace zentak::core::momentum {
namespace {

using moving_averages::Zlema;

// Produces the spread, its signal line and their difference, in the order that fields names.
class ZeroLagMacd {
  public:
    static constexpr auto fields = MACD_OUTPUTS;

    ZeroLagMacd(std::size_t fast, std::size_t slow, std::size_t signal)
        : fast_(fast), slow_(slow), signal_(signal) {}

    std::optional<std::array<double, 3>> step(double x) {
        // Both averages step on every input, even when one is not ready yet, so they always cover
        // the same inputs.
        const auto fast = fast_.step(x);
        const auto slow = slow_.step(x);
        if (!fast || !slow) return std::nullopt;
        const double macd = *fast - *slow;
        // A spread that is not finite, such as one that overflows, is kept out of the signal
        // average.
        if (!std::isfinite(macd)) return std::nullopt;
        const auto signal = signal_.step(macd);
        if (!signal) return std::nullopt;
        return std::array{macd, *signal, macd - *signal};
    }
    // The signal line starts with the input that completes the slow average. With slow warmup S
    // and signal warmup G, the first triple comes on input S + G − 1.
    std::size_t warmup() const { return slow_.warmup() + signal_.warmup() - 1; }

  private:
    Zlema fast_;
    Zlema slow_;
    Zlema signal_;
};

}  // namespace

// Besides each period's own check, fast must be strictly below slow.
BuildResult make_zero_lag_macd(std::size_t fast, std::size_t slow, std::size_t signal) {
    if (const auto error = check_macd_periods(
            fast, slow, "ZeroLagMACD fast period must be strictly less than slow", signal)) {
        return std::unexpected(*error);
    }
    return make_scalar<ZeroLagMacd>(fast, slow, signal);
}

}  // namespace zentak::core::momentum
