// Sine-weighted moving average: weights sin((i + 1)·π/(n + 1)), oldest first.
#include <cmath>
#include <numbers>
#include <vector>

#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/primitives/capped_deque.hpp"

namespace zentak::core::moving_averages {
namespace {

// Each full window's answer is the weighted sum of the window over the weights' total. sin((i +
// 1)π/(n + 1)) equals sin((n − i)π/(n + 1)), so the weights are symmetric and reading oldest-first
// or newest-first gives the same result.
class SineWeightedMa {
  public:
    explicit SineWeightedMa(std::size_t n) : window_(n) {}

    std::optional<double> step(double x) {
        window_.push(x);
        if (!window_.full()) return std::nullopt;
        // Laid out when the window first fills, like the window itself.
        if (weights_.empty()) lay_out_weights();
        return weighted_sum(window_, weights_) / weight_total_;
    }
    std::size_t warmup() const { return window_.capacity(); }

  private:
    // Must run only once: weight_total_ starts at 0 and is only added to here. For n = 2 both
    // weights are sin(π/3) ≈ 0.866, for a total of about 1.732.
    void lay_out_weights() {
        const std::size_t n = window_.capacity();
        weights_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            weights_[i] = std::sin(double(i + 1) * std::numbers::pi / double(n + 1));
            weight_total_ += weights_[i];
        }
    }

    CappedDeque<double> window_;
    std::vector<double> weights_;
    double weight_total_ = 0.0;
};

}  // namespace

BuildResult make_sine_weighted_ma(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<SineWeightedMa>(period);
}

}  // namespace zentak::core::moving_averages
