// The q-quantile of the last n values, interpolated between closest ranks.
#include "core/indicators/statistics/statistics.hpp"
#include "core/primitives/sorted_window.hpp"

namespace zentak::core::statistics {
namespace {

class RollingQuantile {
  public:
    RollingQuantile(std::size_t n, double q) : window_(n), n_(n), q_(q) {}

    std::optional<double> step(double x) {
        window_.update(x);
        if (!window_.full()) return std::nullopt;
        return window_.quantile(q_);
    }
    std::size_t warmup() const { return n_; }

  private:
    SortedWindow window_;
    std::size_t n_;
    double q_;
};

}  // namespace

BuildResult make_rolling_quantile(std::size_t period, double q) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    if (!in_unit_interval(q)) {
        return std::unexpected(
            CoreError::invalid_parameter("rolling quantile must be a finite value in [0.0, 1.0]"));
    }
    return make_scalar<RollingQuantile>(period, q);
}

}  // namespace zentak::core::statistics
