#pragma once

#include <cmath>
#include <cstddef>

#include "core/primitives/equal_run.hpp"
#include "core/primitives/shifted_sums.hpp"

namespace zentak::core::price_transforms {

// The sample variance (N − 1 denominator) of the last n values from shifted
// moment sums: fma(N, −(s1/N)², s2)/(N − 1), floored at 0. A window of equal
// values has variance exactly 0: once the shift has moved to a window mean
// that is an ulp off the values, the sums would keep a residue.
class SampleVariance {
  public:
    explicit SampleVariance(std::size_t n) : moments_(n), run_(n), n_(double(n)) {}

    // Returns whether the window is full.
    bool update(double x) {
        run_.update(x);
        return moments_.update(x);
    }

    double value() const {
        if (run_.constant()) return 0.0;
        const double mean_shifted = moments_.shifted_sum() / n_;
        const double v =
            std::fma(n_, -(mean_shifted * mean_shifted), moments_.shifted_sum_of_squares()) /
            (n_ - 1.0);
        return v > 0.0 ? v : 0.0;
    }
    std::size_t period() const { return moments_.window().capacity(); }

  private:
    MomentWindow moments_;
    EqualRun run_;
    double n_;
};

}  // namespace zentak::core::price_transforms
