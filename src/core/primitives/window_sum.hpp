#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/primitives/capped_deque.hpp"

namespace zentak::core {

// The last n values with their running sum. Every `recompute_every` updates
// the sum is recomputed exactly, oldest to newest from -0.0, so rounding
// drift never accumulates past one recompute interval.
class WindowSum {
  public:
    WindowSum(std::size_t n, std::uint64_t recompute_every)
        : window_(n), recompute_every_(recompute_every) {}

    void push(double x) {
        if (const auto oldest = window_.push(x)) {
            sum_ = x + (sum_ - *oldest);
        } else {
            sum_ = x + sum_;
        }
        if (++since_recompute_ >= recompute_every_) {
            double exact = -0.0;
            window_.for_each([&exact](double v) { exact += v; });
            sum_ = exact;
            since_recompute_ = 0;
        }
    }

    bool full() const { return window_.full(); }
    double sum() const { return sum_; }
    std::size_t period() const { return window_.capacity(); }
    const CappedDeque<double>& window() const { return window_; }

  private:
    CappedDeque<double> window_;
    double sum_ = 0.0;
    std::uint64_t since_recompute_ = 0;
    std::uint64_t recompute_every_;
};

// Simple moving average over a ring of n values, recomputed every 16 windows.
class RingSma {
  public:
    explicit RingSma(std::size_t n) : sum_(n, 16 * static_cast<std::uint64_t>(n)), n_(double(n)) {}

    std::optional<double> update(double x) {
        sum_.push(x);
        if (!sum_.full()) return std::nullopt;
        return sum_.sum() / n_;
    }

    std::size_t period() const { return sum_.period(); }

  private:
    WindowSum sum_;
    double n_;
};

}  // namespace zentak::core
