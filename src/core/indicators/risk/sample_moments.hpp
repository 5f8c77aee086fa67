#pragma once

#include <cmath>
#include <cstddef>

#include "core/primitives/equal_run.hpp"
#include "core/primitives/shifted_sums.hpp"

namespace zentak::core::risk {

// Mean and sample standard deviation of the last n returns from the shifted
// moment sums: s² = (Σd² − n·(Σd/n)²)/(n − 1), clamped at 0. Between rebases
// the sums keep residues of returns that have left, which would give a window
// of equal returns a tiny s and a huge ratio; the run of equal returns
// decides that case exactly.
class SampleMoments {
  public:
    explicit SampleMoments(std::size_t n) : moments_(n), run_(n), n_(double(n)) {}

    // Returns whether the window is full.
    bool update(double x) {
        run_.update(x);
        return moments_.update(x);
    }

    double mean() const { return moments_.shift() + moments_.shifted_sum() / n_; }
    double deviation() const {
        if (run_.constant()) return 0.0;
        const double m = moments_.shifted_sum() / n_;
        const double v = (moments_.shifted_sum_of_squares() - n_ * (m * m)) / (n_ - 1.0);
        return v > 0.0 ? std::sqrt(v) : 0.0;
    }
    std::size_t period() const { return moments_.window().capacity(); }

  private:
    MomentWindow moments_;
    EqualRun run_;
    double n_;
};

}  // namespace zentak::core::risk
