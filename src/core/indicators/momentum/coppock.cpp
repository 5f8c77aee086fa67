// Coppock curve: a weighted average of the sum of two percent rates of change.
#include <algorithm>
#include <cmath>

#include "core/indicators/momentum/lookback.hpp"
#include "core/indicators/momentum/momentum.hpp"
#include "core/primitives/weighted_ring.hpp"

namespace zentak::core::momentum {
namespace {

class Coppock {
  public:
    Coppock(std::size_t roc1, std::size_t roc2, std::size_t wma)
        : first_(roc1), second_(roc2), wma_(wma) {}

    std::optional<double> step(double x) {
        // Both lookbacks take every input. A sum waits until each has evicted a value, which
        // happens on input max(roc1, roc2) + 1.
        const auto old1 = first_.push(x);
        const auto old2 = second_.push(x);
        if (!old1 || !old2) return std::nullopt;
        const double sum = percent_change(x, *old1) + percent_change(x, *old2);
        // An overflowing sum never reaches the weighted average, so that input gives nothing and
        // the average keeps its state.
        if (!std::isfinite(sum)) return std::nullopt;
        return wma_.update(sum);
    }
    std::size_t warmup() const {
        // For example, with roc1 = 14, roc2 = 11 and wma = 10, the first sum comes on input 15. If
        // the average answers on its tenth sum, output starts at 14 + 10 = 24.
        return std::max(first_.period(), second_.period()) + wma_.period();
    }

  private:
    Lookback first_;
    Lookback second_;
    WeightedRing wma_;
};

}  // namespace

BuildResult make_coppock(std::size_t roc1, std::size_t roc2, std::size_t wma) {
    for (const std::size_t n : {roc1, roc2, wma}) {
        if (const auto error = check_period(n)) return std::unexpected(*error);
    }
    return make_scalar<Coppock>(roc1, roc2, wma);
}

}  // namespace zentak::core::momentum
