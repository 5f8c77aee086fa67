#pragma once

#include <cmath>

namespace zentak::core {

// A sum kept by adding and subtracting terms one at a time, with a bound on
// the rounding error it has gathered since it was cleared. Each operation is
// off by at most half an ulp of its result, so the results' magnitudes times
// 2^-52 (twice the unit roundoff, for margin) bound the error. A sum within
// that bound of zero may be nothing but residue of terms that have left.
class TrackedSum {
  public:
    void add(double t) {
        sum_ += t;
        drift_ += std::fabs(sum_) * ROUNDING;
    }
    void subtract(double t) {
        sum_ -= t;
        drift_ += std::fabs(sum_) * ROUNDING;
    }
    void clear() {
        sum_ = 0.0;
        drift_ = 0.0;
    }

    double value() const { return sum_; }

    // Whether the value cannot be told from its rounding error: within the
    // bound of zero, or not finite (an overflowed term that left the window
    // leaves inf - inf behind).
    bool unreliable() const {
        return !std::isfinite(sum_) || (drift_ > 0.0 && std::fabs(sum_) <= drift_);
    }

  private:
    static constexpr double ROUNDING = 0x1p-52;

    double sum_ = 0.0;
    double drift_ = 0.0;
};

}  // namespace zentak::core
