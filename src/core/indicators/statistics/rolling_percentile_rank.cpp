// Percentile rank of the newest value among the last n (itself included):
// 100·(below + equal/2)/n, with -0.0 and +0.0 counted as equal.
#include "core/indicators/statistics/statistics.hpp"
#include "core/primitives/sorted_window.hpp"

namespace zentak::core::statistics {
namespace {

class RollingPercentileRank {
  public:
    explicit RollingPercentileRank(std::size_t n) : window_(n), n_(n) {}

    std::optional<double> step(double x) {
        window_.update(x);
        if (!window_.full()) return std::nullopt;
        // The window orders -0.0 before +0.0; numerically they are one value.
        const bool zero = x == 0.0;
        const std::size_t below = window_.count_below(zero ? -0.0 : x);
        const std::size_t at_most = window_.count_at_most(zero ? 0.0 : x);
        const double equal = double(at_most - below);
        return 100.0 * (double(below) + 0.5 * equal) / double(n_);
    }
    std::size_t warmup() const { return n_; }

  private:
    SortedWindow window_;
    std::size_t n_;
};

}  // namespace

BuildResult make_rolling_percentile_rank(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<RollingPercentileRank>(period);
}

}  // namespace zentak::core::statistics
