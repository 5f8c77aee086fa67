#pragma once

#include <cmath>
#include <cstddef>
#include <optional>

#include "core/primitives/capped_deque.hpp"
#include "core/primitives/shifted_sums.hpp"

namespace zentak::core::statistics {

// The root of Σr²/divisor, r the residuals of the last n values about a
// least-squares line fitted to them afresh on every update: values taken
// relative to the oldest one f, u their mean, abscissas centred on
// c = (n − 1)/2.
class DetrendedDeviation {
  public:
    DetrendedDeviation(std::size_t n, double divisor)
        : window_(n),
          n_(double(n)),
          centre_((n_ - 1.0) / 2.0),
          sxx_(abscissa_spread(n_) / n_),
          divisor_(divisor) {}

    std::optional<double> step(double y) {
        window_.push(y);
        if (!window_.full()) return std::nullopt;
        const double f = window_.front();
        double sum = 0.0;
        window_.for_each([&](double v) { sum += v - f; });
        const double u = sum / n_;
        double i = 0.0;
        double spread = 0.0;
        window_.for_each([&](double v) {
            spread += (v - f - u) * (i - centre_);
            i += 1.0;
        });
        const double slope = spread / sxx_;
        i = 0.0;
        double squares = 0.0;
        window_.for_each([&](double v) {
            const double r = (v - f - u) - slope * (i - centre_);
            squares += r * r;
            i += 1.0;
        });
        return std::sqrt(squares / divisor_);
    }
    std::size_t warmup() const { return window_.capacity(); }

  private:
    CappedDeque<double> window_;
    double n_;
    double centre_;
    double sxx_;
    double divisor_;
};

}  // namespace zentak::core::statistics
