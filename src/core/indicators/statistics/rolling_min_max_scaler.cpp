// Position of the newest value between the lowest and highest of the last n:
// (x − min)/(max − min), 0.5 when they are equal.
#include "core/indicators/statistics/statistics.hpp"
#include "core/primitives/rolling_range.hpp"

namespace zentak::core::statistics {
namespace {

class RollingMinMaxScaler {
  public:
    explicit RollingMinMaxScaler(std::size_t n) : extremes_(n), n_(n) {}

    std::optional<double> step(double x) {
        const auto [max, min] = extremes_.update(x);
        if (seen_ < n_) ++seen_;
        if (seen_ < n_) return std::nullopt;
        return max == min ? 0.5 : (x - min) / (max - min);
    }
    std::size_t warmup() const { return n_; }

  private:
    RollingRange extremes_;
    std::size_t n_;
    std::size_t seen_ = 0;
};

}  // namespace

BuildResult make_rolling_min_max_scaler(std::size_t period) {
    if (period == 0) return std::unexpected(CoreError::zero_period());
    if (const auto error = check_period_at_least(period, 2, "min-max scaler needs period >= 2")) {
        return std::unexpected(*error);
    }
    return make_scalar<RollingMinMaxScaler>(period);
}

}  // namespace zentak::core::statistics
