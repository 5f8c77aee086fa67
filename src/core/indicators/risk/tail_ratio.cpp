// Tail ratio: the window's 95th percentile return over the magnitude of its
// 5th percentile.
#include <cmath>

#include "core/indicators/risk/risk.hpp"
#include "core/primitives/sorted_window.hpp"

namespace zentak::core::risk {
namespace {

// Reads the 5th and 95th percentiles of the last n returns from a SortedWindow on every step once
// the window is full.
class TailRatio {
  public:
    explicit TailRatio(std::size_t n) : sorted_(n), n_(n) {}

    std::optional<double> step(double r) {
        sorted_.update(r);
        if (!sorted_.full()) return std::nullopt;
        const double left = sorted_.quantile(0.05);
        // A zero 5th percentile answers 0 instead of dividing by zero; the divisor is a magnitude,
        // so the result takes the sign of the 95th percentile.
        if (left == 0.0) return 0.0;
        return sorted_.quantile(0.95) / std::fabs(left);
    }
    // The first n − 1 returns answer nothing; the n-th gives the first ratio.
    std::size_t warmup() const { return n_; }

  private:
    SortedWindow sorted_;
    std::size_t n_;
};

}  // namespace

BuildResult make_tail_ratio(std::size_t period) {
    if (const auto error = check_period_at_least(period, 2, "tail ratio needs period >= 2")) {
        return std::unexpected(*error);
    }
    return make_scalar<TailRatio>(period);
}

}  // namespace zentak::core::risk
