#pragma once

#include <cstddef>
#include <optional>

#include "core/indicators/momentum/gain_loss_window.hpp"
#include "core/indicators/momentum/previous.hpp"

namespace zentak::core::momentum {

// Chande momentum oscillator over the last n changes: 100·(Sg − Sl)/(Sg + Sl)
// with plain running sums of gains and losses.
class Cmo {
  public:
    explicit Cmo(std::size_t n) : changes_(n) {}

    std::optional<double> step(double x) {
        const auto prev = prev_.exchange(x);
        if (!prev) return std::nullopt;
        changes_.push(x - *prev);
        if (!changes_.full()) return std::nullopt;
        const double gains = changes_.gains();
        const double losses = changes_.losses();
        const double total = gains + losses;
        return total == 0.0 ? 0.0 : 100.0 * (gains - losses) / total;
    }
    std::size_t warmup() const { return changes_.capacity() + 1; }

  private:
    GainLossWindow changes_;
    Previous prev_;
};

}  // namespace zentak::core::momentum
