#pragma once

#include <cstddef>
#include <optional>

#include "core/primitives/capped_deque.hpp"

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
        const double d = x - prev_;
        prev_ = x;
        const Change change{d > 0.0 ? d : 0.0, d < 0.0 ? -d : 0.0};
        if (const auto evicted = changes_.push(change)) {
            gains_ -= evicted->gain;
            losses_ -= evicted->loss;
        }
        gains_ += change.gain;
        losses_ += change.loss;
        if (!changes_.full()) return std::nullopt;
        const double total = gains_ + losses_;
        return total == 0.0 ? 0.0 : 100.0 * (gains_ - losses_) / total;
    }
    std::size_t warmup() const { return changes_.capacity() + 1; }

  private:
    struct Change {
        double gain;
        double loss;
    };

    CappedDeque<Change> changes_;
    double gains_ = 0.0;
    double losses_ = 0.0;
    double prev_ = 0.0;
    bool has_prev_ = false;
};

}  // namespace zentak::core::momentum
