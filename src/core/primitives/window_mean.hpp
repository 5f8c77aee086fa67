#pragma once

#include <cmath>

#include "core/primitives/exact_sum.hpp"
#include "core/primitives/shifted_sums.hpp"

namespace zentak::core {

// The mean of a full moment window for members that divide by it: the
// shifted-sum mean, except that a mean within rounding of zero is taken
// again from the window's exactly rounded sum, so a window that sums to
// exactly zero has mean 0 rather than a residue.
class WindowMean {
  public:
    double of(const MomentWindow& w) {
        const double mean = w.mean();
        if (!w.mean_near_zero()) [[likely]] return mean;
        return exact(w, mean);
    }

  private:
    // Out of line, so the common path stays small enough to inline.
    [[gnu::noinline, gnu::cold]] double exact(const MomentWindow& w, double mean) {
        const double exact = sum_.of(w.window()) / double(w.window().size());
        return std::isfinite(exact) ? exact : mean;
    }

    ExactSum sum_;
};

}  // namespace zentak::core
