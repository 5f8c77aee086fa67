// Vertical horizontal filter: the range of the last n values over the length
// of the path of their last n one-step changes. First value on input n + 1.
#include <cmath>

#include "core/indicators/momentum/previous.hpp"
#include "core/indicators/statistics/path_length.hpp"
#include "core/indicators/statistics/statistics.hpp"
#include "core/primitives/rolling_range.hpp"

namespace zentak::core::statistics {
namespace {

class VerticalHorizontalFilter {
  public:
    explicit VerticalHorizontalFilter(std::size_t n) : extremes_(n), path_(n), n_(n) {}

    std::optional<double> step(double x) {
        const auto [max, min] = extremes_.update(x);
        const auto before = previous_.exchange(x);
        if (!before) return std::nullopt;
        path_.push(std::fabs(x - *before));
        if (!path_.full()) return std::nullopt;
        return path_.sum() == 0.0 ? 0.0 : (max - min) / path_.sum();
    }
    std::size_t warmup() const { return n_ + 1; }

  private:
    RollingRange extremes_;
    PathLength path_;
    std::size_t n_;
    momentum::Previous previous_;
};

}  // namespace

BuildResult make_vertical_horizontal_filter(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<VerticalHorizontalFilter>(period);
}

}  // namespace zentak::core::statistics
