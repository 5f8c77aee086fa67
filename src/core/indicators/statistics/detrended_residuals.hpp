#pragma once

#include <cstddef>
#include <optional>

#include "core/primitives/capped_deque.hpp"
#include "core/primitives/shifted_sums.hpp"

namespace zentak::core::statistics {

// The last n values and, once they are n, the sum of squared residuals of a
// least-squares line fitted to them afresh: values taken relative to the
// oldest one f, u their mean, abscissas centred on c = (n − 1)/2.
class DetrendedResiduals {
  public:
    explicit DetrendedResiduals(std::size_t n)
        : window_(n), n_(double(n)), centre_((n_ - 1.0) / 2.0), sxx_(abscissa_spread(n_) / n_) {}

    std::optional<double> update(double y) {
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
        return squares;
    }
    std::size_t period() const { return window_.capacity(); }

  private:
    CappedDeque<double> window_;
    double n_;
    double centre_;
    double sxx_;
};

}  // namespace zentak::core::statistics
