// Pivot reversal: +1 when the close crosses above the latest fractal pivot
// high, −1 when it crosses below the latest fractal pivot low.
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/fractals.hpp"

namespace zentak::core::chart_patterns {
namespace {

class PivotReversal {
  public:
    PivotReversal(std::size_t left, std::size_t right)
        : window_(left, right), warmup_(left + right + 1) {}

    std::optional<double> step(const Candle& bar) {
        const auto candidate = window_.update(bar.high, bar.low);
        const double previous = previous_close_;
        previous_close_ = bar.close;
        if (!candidate) return std::nullopt;
        // Levels are replaced by newer pivots but never cleared.
        if (candidate->pivot_high) pivot_high_ = candidate->high;
        if (candidate->pivot_low) pivot_low_ = candidate->low;
        double value = 0.0;
        if (pivot_high_ && previous <= *pivot_high_ && *pivot_high_ < bar.close) value = 1.0;
        if (pivot_low_ && previous >= *pivot_low_ && *pivot_low_ > bar.close) value = -1.0;
        return value;
    }
    std::size_t warmup() const { return warmup_; }

  private:
    FractalWindow window_;
    std::optional<double> pivot_high_;
    std::optional<double> pivot_low_;
    double previous_close_ = 0.0;
    std::size_t warmup_;
};

}  // namespace

BuildResult make_pivot_reversal(std::size_t left, std::size_t right) {
    // Each count is held to the longest window, so the window (at most
    // 2^25 + 1 bars, grown as they arrive) and its warm-up stay bounded.
    if (const auto error = check_period(left)) return std::unexpected(*error);
    if (const auto error = check_period(right)) return std::unexpected(*error);
    return make_bar<PivotReversal>(left, right);
}

}  // namespace zentak::core::chart_patterns
