#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "core/indicators/bands/bands.hpp"
#include "core/primitives/capped_deque.hpp"

namespace zentak::core::bands {

struct LineFit {
    double newest;             // the line's value at the newest abscissa
    double squared_residuals;  // Σ (y_i − line_i)²
};

// The least-squares line through a full window against the abscissas 0 … n − 1
// (0 the oldest), fitted afresh: the values are centred on their mean before
// any sum is formed. The slope, intercept and newest value are then formed in
// the order the shared regression window forms them from its shifted sums
// (here shifted by the mean): b = (n·Σi·d − sx·Σd)/den, a = mean + (Σd −
// sx·b)/n, newest = a + b·(n − 1). The residuals are taken from the centred
// values, d_i − ((Σd − sx·b)/n + b·i), so the mean's magnitude costs no digits.
class LineFitter {
  public:
    explicit LineFitter(std::size_t n) : n_(double(n)) {
        const double b = (n_ - 1.0) * n_;
        sx_ = b * 0.5;
        den_ = ((2.0 * n_ - 1.0) * b / 6.0) * n_ - (b * 0.5) * (b * 0.5);
    }

    LineFit fit(const CappedDeque<double>& window) const {
        double sum = 0.0;
        window.for_each([&sum](double v) { sum += v; });
        const double mean = sum / n_;
        double sy = 0.0;
        double sxy = 0.0;
        double i = 0.0;
        window.for_each([&](double v) {
            const double d = v - mean;
            sy += d;
            sxy += i * d;
            i += 1.0;
        });
        const double slope = (n_ * sxy - sx_ * sy) / den_;
        const double centred_intercept = (sy - sx_ * slope) / n_;
        double squares = 0.0;
        i = 0.0;
        window.for_each([&](double v) {
            const double r = (v - mean) - (centred_intercept + slope * i);
            squares += r * r;
            i += 1.0;
        });
        return {(mean + centred_intercept) + slope * (n_ - 1.0), squares};
    }

  private:
    double n_;
    double sx_;
    double den_;
};

// Bands k residual deviations either side of the fitted line's newest value,
// the deviation being √(Σ residual² / (n − lost)): `lost` degrees of freedom.
class ResidualBands {
  public:
    static constexpr auto fields = BAND_OUTPUTS;

    ResidualBands(std::size_t n, double k, std::size_t lost)
        : window_(n), fitter_(n), k_(k), divisor_(double(n - lost)) {}

    std::optional<std::array<double, 3>> step(double x) {
        window_.push(x);
        if (!window_.full()) return std::nullopt;
        const LineFit line = fitter_.fit(window_);
        const double width = k_ * std::sqrt(line.squared_residuals / divisor_);
        return std::array{line.newest + width, line.newest, line.newest - width};
    }
    std::size_t warmup() const { return window_.capacity(); }

  private:
    CappedDeque<double> window_;
    LineFitter fitter_;
    double k_;
    double divisor_;
};

}  // namespace zentak::core::bands
