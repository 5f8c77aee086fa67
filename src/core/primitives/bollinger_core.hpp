#pragma once

#include <cmath>
#include <cstddef>
#include <optional>

#include "core/primitives/shifted_sums.hpp"
#include "core/primitives/window_mean.hpp"

namespace zentak::core {

// Bollinger bands of the last n values: the window mean and k population
// standard deviations either side of it.
struct Bands {
    double upper;
    double middle;
    double lower;
    double sigma;
};

class BollingerCore {
  public:
    BollingerCore(std::size_t n, double k) : window_(n), k_(k) {}

    // The bands once n values were seen.
    std::optional<Bands> update(double x) {
        if (!window_.update(x)) return std::nullopt;
        const double middle = mean_.of(window_);
        const double sigma = std::sqrt(window_.variance());
        return Bands{middle + k_ * sigma, middle, middle - k_ * sigma, sigma};
    }
    std::size_t period() const { return window_.window().capacity(); }

  private:
    MomentWindow window_;
    WindowMean mean_;
    double k_;
};

}  // namespace zentak::core
