// Conditional value at risk: the loss given by the mean of the window's k
// smallest returns, k = max(floor(n·(1 − confidence)), 1).
#include <algorithm>
#include <cmath>

#include "core/indicators/risk/risk.hpp"
#include "core/indicators/risk/tails.hpp"
#include "core/primitives/sorted_window.hpp"

namespace zentak::core::risk {
namespace {

class ConditionalValueAtRisk {
  public:
    // n·(1 − confidence) lies in [0, n] for a confidence in (0, 1), so its
    // floor is a count of the full window.
    ConditionalValueAtRisk(std::size_t n, double confidence)
        : sorted_(n),
          n_(n),
          k_(std::max<std::size_t>(
              static_cast<std::size_t>(std::floor(double(n) * (1.0 - confidence))), 1)) {}

    std::optional<double> step(double r) {
        sorted_.update(r);
        if (!sorted_.full()) return std::nullopt;
        double sum = 0.0;
        for (std::size_t j = 0; j < k_; ++j) sum += sorted_.kth_smallest(j);
        return as_loss(sum / double(k_));
    }
    std::size_t warmup() const { return n_; }

  private:
    SortedWindow sorted_;
    std::size_t n_;
    std::size_t k_;
};

}  // namespace

BuildResult make_conditional_value_at_risk(std::size_t period, double confidence) {
    if (const auto error =
            check_period_at_least(period, 2, "conditional value-at-risk needs period >= 2")) {
        return std::unexpected(*error);
    }
    if (const auto error = check_confidence(confidence)) return std::unexpected(*error);
    return make_scalar<ConditionalValueAtRisk>(period, confidence);
}

}  // namespace zentak::core::risk
