#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "core/primitives/capped_deque.hpp"
#include "core/primitives/tracked_sum.hpp"

namespace zentak::core::risk {

// The last n inputs with K running sums of terms derived from each input
// (`terms(x)` answers them), adjusted as inputs arrive and leave. The sums are
// recomputed from the window, oldest to newest, on every n-th update, and on
// any update where one of them has become unreliable, so that residues of
// terms that have left never fake a value (a window of zeros answering 1e16,
// a sum of squares below zero).
template <std::size_t K, class Terms>
class WindowSums {
  public:
    WindowSums(std::size_t n, Terms terms) : window_(n), terms_(terms) {}

    // Appends x and answers the input it evicted, if any.
    std::optional<double> push(double x) {
        const auto evicted = window_.push(x);
        if (evicted) {
            const auto gone = terms_(*evicted);
            for (std::size_t k = 0; k < K; ++k) sums_[k].subtract(gone[k]);
        }
        const auto added = terms_(x);
        for (std::size_t k = 0; k < K; ++k) sums_[k].add(added[k]);
        bool scheduled = false;
        if (++since_recompute_ == window_.capacity()) {
            since_recompute_ = 0;
            scheduled = true;
        }
        if (scheduled || unreliable()) recompute();
        return evicted;
    }

    double sum(std::size_t k) const { return sums_[k].value(); }
    bool full() const { return window_.full(); }
    std::size_t period() const { return window_.capacity(); }
    const CappedDeque<double>& window() const { return window_; }

  private:
    bool unreliable() const {
        for (const TrackedSum& s : sums_) {
            if (s.unreliable()) return true;
        }
        return false;
    }

    void recompute() {
        for (TrackedSum& s : sums_) s.clear();
        window_.for_each([this](double x) {
            const auto t = terms_(x);
            for (std::size_t k = 0; k < K; ++k) sums_[k].add(t[k]);
        });
    }

    CappedDeque<double> window_;
    Terms terms_;
    std::array<TrackedSum, K> sums_{};
    std::size_t since_recompute_ = 0;
};

// The input itself as the one term.
struct Itself {
    std::array<double, 1> operator()(double x) const { return {x}; }
};

// A return and its loss: the magnitude of a negative return, else 0.
struct ReturnAndLoss {
    std::array<double, 2> operator()(double r) const { return {r, r < 0.0 ? -r : 0.0}; }
};

}  // namespace zentak::core::risk
