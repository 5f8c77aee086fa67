#pragma once

// The shared shape of the reflex and trendflex oscillators: a super smoother
// of half the period, a sum over its last n + 1 outputs, and that sum divided
// by its own exponentially averaged root-mean-square.

#include <cmath>
#include <cstddef>
#include <optional>

#include "core/indicators/cycles/filters.hpp"
#include "core/primitives/capped_deque.hpp"

namespace zentak::core::cycles {

// `Sum` answers the oscillator's sum over a full window of n + 1 filtered
// values (oldest first), before its division by n.
template <class Sum>
class FlexOscillator {
  public:
    explicit FlexOscillator(std::size_t period)
        : smoother_(SuperSmootherFilter::of_period(0.5 * double(period))),
          window_(period + 1),
          n_(double(period)) {}

    std::optional<double> step(double x) {
        window_.push(smoother_.update(x));
        if (!window_.full()) return std::nullopt;
        const double s = Sum{}(window_, n_) / n_;
        mean_square_ = 0.96 * mean_square_ + 0.04 * (s * s);
        return mean_square_ > 0.0 ? s / std::sqrt(mean_square_) : 0.0;
    }
    std::size_t warmup() const { return window_.capacity(); }

  private:
    SuperSmootherFilter smoother_;
    CappedDeque<double> window_;
    double n_;
    double mean_square_ = 0.0;
};

}  // namespace zentak::core::cycles
