#pragma once

#include <cmath>
#include <cstddef>

#include "core/primitives/capped_deque.hpp"
#include "core/primitives/shifted_sums.hpp"

namespace zentak::core::statistics {

// The root of Σr²/divisor over a full window, r the residuals about a
// least-squares line fitted to it afresh: values taken relative to the oldest
// one f, u their mean, abscissas centred on c = (n − 1)/2.
struct DetrendedDeviation {
    double n;
    double centre;
    double sxx;  // (n·Σi² − (Σi)²)/n
    double divisor;

    DetrendedDeviation(std::size_t period, double divisor)
        : n(double(period)),
          centre((n - 1.0) / 2.0),
          sxx(abscissa_spread(n) / n),
          divisor(divisor) {}

    double operator()(const CappedDeque<double>& window) const {
        const double f = window.front();
        double sum = 0.0;
        window.for_each([&](double v) { sum += v - f; });
        const double u = sum / n;
        double i = 0.0;
        double spread = 0.0;
        window.for_each([&](double v) {
            spread += (v - f - u) * (i - centre);
            i += 1.0;
        });
        const double slope = spread / sxx;
        i = 0.0;
        double squares = 0.0;
        window.for_each([&](double v) {
            const double r = (v - f - u) - slope * (i - centre);
            squares += r * r;
            i += 1.0;
        });
        return std::sqrt(squares / divisor);
    }
};

}  // namespace zentak::core::statistics
