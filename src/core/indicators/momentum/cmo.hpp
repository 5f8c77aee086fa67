#pragma once

#include <cstddef>
#include <optional>

#include "core/indicators/momentum/gain_loss_window.hpp"

namespace zentak::core::momentum {

// Chande momentum oscillator over the last n changes: 100·(Sg − Sl)/(Sg + Sl)
// with plain running sums of gains and losses.
class Cmo {
  public:
    explicit Cmo(std::size_t n) : changes_(n) {}

    std::optional<double> step(double x) {
        if (!has_prev_) {
            prev_ = x;
            has_prev_ = true;
            return std::nullopt;
        }
        changes_.push(x - prev_);
        prev_ = x;
        if (!changes_.full()) return std::nullopt;
        const double gains = changes_.gains();
        const double losses = changes_.losses();
        const double total = gains + losses;
        return total == 0.0 ? 0.0 : 100.0 * (gains - losses) / total;
    }
    std::size_t warmup() const { return changes_.capacity() + 1; }

  private:
    GainLossWindow changes_;
    double prev_ = 0.0;
    bool has_prev_ = false;
};

}  // namespace zentak::core::momentum
