#pragma once

#include <cmath>

namespace zentak::core {

// A sum kept by adding and subtracting terms one at a time, with a bound on
// the rounding error it has gathered since it was cleared. Each operation is
// off by at most half an ulp of its result, and no partial sum is larger than
// the sum of the terms' magnitudes at that point, so those magnitudes times
// 2^-53 bound the error. The sum is unreliable once that bound reaches 2^-20
// of the magnitude of the terms it holds now: large terms that have left have
// then left a residue that could pass for a small value, or for zero. A sum
// whose own terms cancel is not unreliable for that.
class TrackedSum {
  public:
    void add(double t) {
        sum_ += t;
        magnitude_ += std::fabs(t);
        drift_ += std::fabs(magnitude_) * SCALE;
    }
    void subtract(double t) {
        sum_ -= t;
        magnitude_ -= std::fabs(t);
        drift_ += std::fabs(magnitude_) * SCALE;
    }
    void clear() {
        sum_ = 0.0;
        magnitude_ = 0.0;
        drift_ = 0.0;
    }

    double value() const { return sum_; }

    // Whether the error bound reaches 2^-20 of the magnitude of the terms
    // held, or the sum is not finite (an overflowed term that left leaves
    // inf - inf behind).
    bool unreliable() const {
        return !std::isfinite(sum_) || !std::isfinite(magnitude_) ||
               (drift_ > 0.0 && magnitude_ <= drift_);
    }

  private:
    // 2^-53 times 2^20: drift_ is the error bound scaled to compare with the
    // magnitude directly.
    static constexpr double SCALE = 0x1p-33;

    double sum_ = 0.0;
    double magnitude_ = 0.0;
    double drift_ = 0.0;
};

}  // namespace zentak::core
