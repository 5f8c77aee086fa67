#pragma once

#include <cmath>
#include <cstddef>
#include <optional>

#include "core/primitives/smoothers.hpp"

namespace zentak::core {

// Wilder's smoothing in its fused form: fma(value, n − 1, x) · (1/n), with
// n − 1 and 1/n held as doubles. Differs from WilderRule in the last bit
// now and then; each indicator uses the form its formula states.
struct WilderFmaRule {
    double n_minus_one;
    double inverse_n;

    explicit WilderFmaRule(std::size_t period)
        : n_minus_one(double(period - 1)), inverse_n(1.0 / double(period)) {}
    double operator()(double x, double value) const {
        return std::fma(value, n_minus_one, x) * inverse_n;
    }
};

// The Wilder average of the average true range: the mean of the first n
// inputs, then the fused rule above.
using WilderAverage = SeededSmoother<WilderFmaRule>;

// Wilder's running sum: the plain sum of the first n inputs (answered on the
// n-th), then S ← (S − S/n) + x. It is a sum, about n times the mean.
class WilderSum {
  public:
    explicit WilderSum(std::size_t n) : period_(n), n_(double(n)) {}

    std::optional<double> update(double x) {
        if (count_ < period_) {
            sum_ += x;
            if (++count_ < period_) return std::nullopt;
            return sum_;
        }
        sum_ = (sum_ - sum_ / n_) + x;
        return sum_;
    }

    std::size_t period() const { return period_; }

  private:
    std::size_t period_;
    double n_;
    std::size_t count_ = 0;
    double sum_ = 0.0;
};

}  // namespace zentak::core
