/*
 * Zlema holds the last lag + 1 inputs, turns each new input into 2·x minus the oldest one, and
 * feeds that to the EMA only when it is finite.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <optional>

#include "core/primitives/capped_deque.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::moving_averages {

// Zero-lag EMA: an EMA of 2·x − x(t − lag), lag = floor((n − 1)/2).
class Zlema {
  public:
    // For n = 4, lag is 1 and the ring holds 2 values, so its front is x(t − 1).
    explicit Zlema(std::size_t n) : lagged_((n - 1) / 2 + 1), ema_(n) {}

    std::optional<double> step(double x) {
        lagged_.push(x);
        if (!lagged_.full()) return std::nullopt;
        const double y = std::fma(x, 2.0, -lagged_.front());
        // A non-finite value never reaches the EMA, so the EMA's state is left as it was.
        if (!std::isfinite(y)) return std::nullopt;
        return ema_.update(y);
    }
    std::size_t warmup() const { return lagged_.capacity() - 1 + ema_.period(); }

  private:
    CappedDeque<double> lagged_;
    Ema ema_;
};

}  // namespace zentak::core::moving_averages
