// Holt's linear trend forecast: level plus trend, one step ahead.
#include "core/indicators/moving_averages/moving_averages.hpp"

namespace zentak::core::moving_averages {
namespace {

// The first input is only stored. The second sets the level to x and the trend to the difference
// from the first input. After that, level and trend are smoothed, and every output is the forecast
// level + trend.
class HoltWinters {
  public:
    HoltWinters(double alpha, double beta) : alpha_(alpha), beta_(beta) {}

    std::optional<double> step(double x) {
        if (seen_ == 0) {
            first_ = x;
            seen_ = 1;
            return std::nullopt;
        }
        if (seen_ == 1) {
            level_ = x;
            trend_ = x - first_;
            seen_ = 2;
        } else {
            // The new level blends the previous forecast with the input, weighted by alpha.
            const double level = (level_ + trend_) * (1.0 - alpha_) + x * alpha_;
            // The trend moves toward the change in level by beta. For example, inputs 10, 12, 13
            // with alpha = beta = 0.5 give outputs 14 and then 15.25.
            trend_ = (1.0 - beta_) * trend_ + (level - level_) * beta_;
            level_ = level;
        }
        return level_ + trend_;
    }
    std::size_t warmup() const { return 2; }

  private:
    double alpha_;
    double beta_;
    double first_ = 0.0;
    double level_ = 0.0;
    double trend_ = 0.0;
    int seen_ = 0;
};

// Zero is excluded, so both alpha and beta always move their estimates.
bool in_open_closed_unit(double v) {
    return v > 0.0 && v <= 1.0;
}

}  // namespace

BuildResult make_holt_winters(double alpha, double beta) {
    if (!in_open_closed_unit(alpha)) {
        return std::unexpected(
            CoreError::invalid_period("HoltWinters alpha must be in (0.0, 1.0]"));
    }
    if (!in_open_closed_unit(beta)) {
        return std::unexpected(CoreError::invalid_period("HoltWinters beta must be in (0.0, 1.0]"));
    }
    return make_scalar<HoltWinters>(alpha, beta);
}

}  // namespace zentak::core::moving_averages
