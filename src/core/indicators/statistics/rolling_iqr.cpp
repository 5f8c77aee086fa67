// Inter-quartile range of the last n values: quantile 0.75 less quantile 0.25.
#include "core/indicators/statistics/statistics.hpp"
#include "core/primitives/sorted_window.hpp"

namespace zentak::core::statistics {
namespace {

class RollingIqr {
  public:
    explicit RollingIqr(std::size_t n) : window_(n), n_(n) {}

    std::optional<double> step(double x) {
        window_.update(x);
        if (!window_.full()) return std::nullopt;
        return window_.quantile(0.75) - window_.quantile(0.25);
    }
    std::size_t warmup() const { return n_; }

  private:
    SortedWindow window_;
    std::size_t n_;
};

}  // namespace

BuildResult make_rolling_iqr(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<RollingIqr>(period);
}

}  // namespace zentak::core::statistics
