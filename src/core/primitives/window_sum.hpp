#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/primitives/capped_deque.hpp"
#include "core/primitives/column_run.hpp"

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

    // Pushes x[begin] to x[end - 1] of a column whose values x[begin - n] to
    // x[begin - 1] were the last n pushed (begin >= n), as push does, reading
    // the values that leave the window from the column rather than the ring,
    // and writes each sum / divisor to out; the ring then takes the window.
    // The running figures stay in locals: out may alias nothing of ours then.
    void push_means(const double* x, std::size_t begin, std::size_t end, double divisor,
                    double* out) {
        const std::size_t n = window_.capacity();
        const std::uint64_t every = recompute_every_;
        double sum = sum_;
        std::uint64_t since = since_recompute_;
        for (std::size_t i = begin; i < end; ++i) {
            sum = x[i] + (sum - x[i - n]);
            if (++since >= every) {
                double exact = -0.0;
                for (std::size_t k = i + 1 - n; k <= i; ++k) exact += x[k];
                sum = exact;
                since = 0;
            }
            out[i] = sum / divisor;
        }
        sum_ = sum;
        since_recompute_ = since;
        for (std::size_t k = end - n; k < end; ++k) window_.push(x[k]);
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

    // update(x[i]) for every i, its answers in out (NaN for none); once the
    // ring holds only values of x, the window is read from x. Answers the
    // last row answered.
    std::optional<std::size_t> run(std::span<const double> x, double* out) {
        const std::size_t n = period();
        std::optional<std::size_t> last;
        const std::size_t i = step_rows(x, n, out, last, [this](double v) { return update(v); });
        if (i == x.size()) return last;
        sum_.push_means(x.data(), i, x.size(), n_, out);
        return x.size() - 1;
    }

  private:
    WindowSum sum_;
    double n_;
};

}  // namespace zentak::core
