// Arnaud Legoux moving average: Gaussian weights centred at offset·(n − 1).
#include <cmath>
#include <vector>

#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/primitives/capped_deque.hpp"

namespace zentak::core::moving_averages {
namespace {

// Keeps the last n inputs and returns their weighted sum under fixed Gaussian weights. The weights
// are built once and reused for every later window.
class Alma {
  public:
    Alma(std::size_t n, double offset, double sigma) : window_(n), offset_(offset), sigma_(sigma) {}

    std::optional<double> step(double x) {
        window_.push(x);
        if (!window_.full()) return std::nullopt;
        // The weights are laid out when the window first fills, so a long
        // period costs memory only once that many values have arrived.
        if (weights_.empty()) weights_ = weights();
        return weighted_sum(window_, weights_);
    }
    std::size_t warmup() const { return window_.capacity(); }

  private:
    std::vector<double> weights() const {
        const std::size_t n = window_.capacity();
        // This is the centre of the Gaussian on the index scale 0..n−1. Offset 0 puts it on index
        // 0 and offset 1 on index n−1. For example, n = 9 and offset 0.85 give m = 6.8.
        const double m = offset_ * double(n - 1);
        // The width is n/sigma, so a larger sigma makes the weights narrower. For example, n = 9
        // and sigma = 6 give spread 1.5 and c = 4.5.
        const double spread = double(n) / sigma_;
        const double c = 2.0 * (spread * spread);
        std::vector<double> w(n);
        double total = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double d = double(i) - m;
            w[i] = std::exp(-(d * d) / c);
            total += w[i];
        }
        // Dividing by the total makes the weights sum to one, so the output is a weighted mean.
        for (double& v : w) v /= total;
        return w;
    }

    CappedDeque<double> window_;
    std::vector<double> weights_;
    double offset_;
    double sigma_;
};

}  // namespace

BuildResult make_alma(std::size_t period, double offset, double sigma) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    // An offset outside [0, 1] would put the centre outside the window's indices.
    if (!in_unit_interval(offset)) {
        return std::unexpected(
            CoreError::invalid_period("ALMA offset must be a finite value in [0, 1]"));
    }
    // Sigma divides n, so zero, a negative value or a non-finite value is rejected.
    if (!(std::isfinite(sigma) && sigma > 0.0)) {
        return std::unexpected(
            CoreError::invalid_period("ALMA sigma must be a finite positive value"));
    }
    return make_scalar<Alma>(period, offset, sigma);
}

}  // namespace zentak::core::moving_averages
