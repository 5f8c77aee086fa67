#pragma once

#include <cstddef>

#include "core/primitives/capped_deque.hpp"

namespace zentak::core::momentum {

// The gains and magnitudes of losses of the last n changes, with plain
// running sums (add on push, subtract on eviction). A sum whose window holds
// no non-zero term is set to exactly zero: after a move, a flat stretch
// would otherwise leave a rounding residue that a ratio of the sums turns
// into a full-scale value.
class GainLossWindow {
  public:
    explicit GainLossWindow(std::size_t n) : changes_(n) {}

    void push(double d) {
        const Change change{d > 0.0 ? d : 0.0, d < 0.0 ? -d : 0.0};
        if (const auto evicted = changes_.push(change)) {
            gains_ -= evicted->gain;
            losses_ -= evicted->loss;
            gain_terms_ -= evicted->gain != 0.0;
            loss_terms_ -= evicted->loss != 0.0;
        }
        gains_ += change.gain;
        losses_ += change.loss;
        gain_terms_ += change.gain != 0.0;
        loss_terms_ += change.loss != 0.0;
        if (gain_terms_ == 0) gains_ = 0.0;
        if (loss_terms_ == 0) losses_ = 0.0;
    }

    bool full() const { return changes_.full(); }
    std::size_t capacity() const { return changes_.capacity(); }
    double gains() const { return gains_; }
    double losses() const { return losses_; }

  private:
    struct Change {
        double gain;
        double loss;
    };

    CappedDeque<Change> changes_;
    double gains_ = 0.0;
    double losses_ = 0.0;
    std::size_t gain_terms_ = 0;
    std::size_t loss_terms_ = 0;
};

}  // namespace zentak::core::momentum
