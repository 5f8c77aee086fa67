// Schaff trend cycle: a stochastic of the MACD line, smoothed, and a
// stochastic of that, smoothed again, both over the last `cycle` values.
#include <cmath>

#include "core/indicators/momentum/macd_core.hpp"
#include "core/indicators/momentum/momentum.hpp"
#include "core/primitives/capped_deque.hpp"
#include "core/primitives/extremes.hpp"

namespace zentak::core::momentum {
namespace {

// A value's place between the extremes of the last `cycle` values, in
// percent (0 on a flat window), smoothed by value += factor·(s − value) from
// the first s on.
class SmoothedStochastic {
  public:
    SmoothedStochastic(std::size_t cycle, double factor) : window_(cycle), factor_(factor) {}

    std::optional<double> update(double x) {
        window_.push(x);
        if (!window_.full()) return std::nullopt;
        const auto [lo, hi] = extremes(window_);
        const double s = hi <= lo ? 0.0 : 100.0 * (x - lo) / (hi - lo);
        // A range beyond the largest double gives no place and leaves the smoothing as it was.
        if (!std::isfinite(s)) return std::nullopt;
        value_ = has_value_ ? value_ + factor_ * (s - value_) : s;
        has_value_ = true;
        return value_;
    }

  private:
    CappedDeque<double> window_;
    double factor_;
    double value_ = 0.0;
    bool has_value_ = false;
};

class Stc {
  public:
    Stc(std::size_t fast, std::size_t slow, std::size_t cycle, double factor)
        : core_(fast, slow), first_(cycle, factor), second_(cycle, factor), cycle_(cycle) {}

    std::optional<double> step(double x) {
        const auto macd = core_.update(x);
        if (!macd || !std::isfinite(*macd)) return std::nullopt;
        const auto p1 = first_.update(*macd);
        if (!p1) return std::nullopt;
        return second_.update(*p1);
    }
    std::size_t warmup() const { return core_.warmup() + 2 * cycle_ - 2; }

  private:
    MacdCore core_;
    SmoothedStochastic first_;
    SmoothedStochastic second_;
    std::size_t cycle_;
};

}  // namespace

BuildResult make_stc(std::size_t fast, std::size_t slow, std::size_t cycle, double factor) {
    if (fast == 0 || slow == 0 || cycle == 0) return std::unexpected(CoreError::zero_period());
    if (fast >= slow) {
        return std::unexpected(
            CoreError::invalid_period("STC fast period must be strictly less than slow"));
    }
    if (!(std::isfinite(factor) && factor > 0.0 && factor <= 1.0)) {
        return std::unexpected(
            CoreError::invalid_period("STC factor must be a finite value in (0, 1]"));
    }
    // The cycle sizes two windows, so it is held to the same limit as the
    // periods (it also keeps the warm-up sum from overflowing).
    for (const std::size_t n : {fast, slow, cycle}) {
        if (n > MAX_PERIOD) return std::unexpected(CoreError::invalid_period(PERIOD_TOO_LONG));
    }
    return make_scalar<Stc>(fast, slow, cycle, factor);
}

}  // namespace zentak::core::momentum
