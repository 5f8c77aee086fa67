#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/primitives/capped_deque.hpp"

namespace zentak::core {

// The last n entries of K values each, with K running sums (the evicted entry
// is subtracted), recomputed exactly every `recompute_every` pushes. Each sum
// also carries a bound on the rounding error it has gathered since its last
// exact recomputation, so that a sum tested for exact zero can be settled
// first: a running sum whose true value is 0 may hold a residue, and the
// residue is never larger than that bound.
template <std::size_t K>
class GuardedWindowSums {
  public:
    using Entry = std::array<double, K>;

    GuardedWindowSums(std::size_t n, std::uint64_t recompute_every)
        : window_(n), recompute_every_(recompute_every) {}

    void push(const Entry& x) {
        // One rounding of a result r errs by at most 2^-53·|r|; counting 2^-52
        // also covers the rounding of the bound itself.
        constexpr double eps = 2.220446049250313e-16;
        if (const auto oldest = window_.push(x)) {
            for (std::size_t k = 0; k < K; ++k) {
                const double rest = sums_[k] - (*oldest)[k];
                sums_[k] = x[k] + rest;
                drift_[k] += (std::fabs(rest) + std::fabs(sums_[k])) * eps;
            }
        } else {
            for (std::size_t k = 0; k < K; ++k) {
                sums_[k] = x[k] + sums_[k];
                drift_[k] += std::fabs(sums_[k]) * eps;
            }
        }
        if (++since_recompute_ >= recompute_every_) recompute();
    }

    bool full() const { return window_.full(); }
    std::size_t period() const { return window_.capacity(); }
    double sum(std::size_t k) const { return sums_[k]; }

    // Sum k for an exact-zero test: when the running value lies within its
    // rounding error of 0, every sum is recomputed exactly first.
    double settled(std::size_t k) {
        if (drift_[k] > 0.0 && std::fabs(sums_[k]) <= drift_[k]) recompute();
        return sums_[k];
    }

  private:
    // Oldest to newest from −0.0, as the other windows of the library do.
    void recompute() {
        Entry exact;
        exact.fill(-0.0);
        window_.for_each([&exact](const Entry& e) {
            for (std::size_t k = 0; k < K; ++k) exact[k] += e[k];
        });
        sums_ = exact;
        drift_.fill(0.0);
        since_recompute_ = 0;
    }

    CappedDeque<Entry> window_;
    Entry sums_{};
    Entry drift_{};
    std::uint64_t since_recompute_ = 0;
    std::uint64_t recompute_every_;
};

}  // namespace zentak::core
