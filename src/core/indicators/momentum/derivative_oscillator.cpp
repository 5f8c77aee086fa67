// Derivative oscillator: an RSI smoothed by two chained EMAs, less the SMA of
// that smoothed line.
#include <cmath>

#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/momentum/rsi_core.hpp"
#include "core/primitives/smoothers.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::momentum {
namespace {

class DerivativeOscillator {
  public:
    DerivativeOscillator(std::size_t rsi_period, std::size_t ema1, std::size_t ema2,
                         std::size_t signal)
        : rsi_(rsi_period), ema1_(ema1), ema2_(ema2), signal_(signal) {}

    std::optional<double> step(double x) {
        const auto rsi = rsi_.update(x);
        if (!rsi || !std::isfinite(*rsi)) return std::nullopt;
        const auto e1 = ema1_.update(*rsi);
        if (!e1) return std::nullopt;
        const auto s = ema2_.update(*e1);
        if (!s) return std::nullopt;
        const auto sma = signal_.update(*s);
        if (!sma) return std::nullopt;
        return *s - *sma;
    }
    std::size_t warmup() const {
        return rsi_.warmup() + ema1_.period() + ema2_.period() + signal_.period() - 3;
    }

  private:
    RsiCore rsi_;
    Ema ema1_;
    Ema ema2_;
    RingSma signal_;
};

}  // namespace

BuildResult make_derivative_oscillator(std::size_t rsi_period, std::size_t ema1, std::size_t ema2,
                                       std::size_t signal) {
    // All four are held to the upper limit, the RSI period too: the warm-up
    // is their sum and must not overflow.
    for (const std::size_t n : {rsi_period, ema1, ema2, signal}) {
        if (const auto error = check_period(n)) return std::unexpected(*error);
    }
    return make_scalar<DerivativeOscillator>(rsi_period, ema1, ema2, signal);
}

}  // namespace zentak::core::momentum
