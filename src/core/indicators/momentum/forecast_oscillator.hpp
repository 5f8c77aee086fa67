#pragma once

#include <cstddef>
#include <optional>

#include "core/primitives/shifted_sums.hpp"

namespace zentak::core::momentum {

// 100·(x − fit)/x with `fit` the least-squares line of the last n values
// taken at abscissa `at` (n − 1 is the newest point). At x = 0 the previous
// value is repeated.
class ForecastOscillator {
  public:
    ForecastOscillator(std::size_t n, double at) : regression_(n), at_(at) {}

    std::optional<double> step(double x) {
        if (!regression_.update(x)) return std::nullopt;
        if (x != 0.0) value_ = 100.0 * (x - regression_.fitted_at(at_)) / x;
        return value_;
    }
    std::size_t warmup() const { return regression_.window().capacity(); }

  private:
    RegressionWindow regression_;
    double at_;
    std::optional<double> value_;
};

}  // namespace zentak::core::momentum
