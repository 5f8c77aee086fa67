// Klinger volume oscillator: the volume force of each bar, signed by the
// trend of high + low + close and scaled by the bar's range against the range
// accumulated along the trend, under a fast less a slow exponential average.
#include <cmath>

#include "core/indicators/momentum/macd_core.hpp"
#include "core/indicators/volume/fast_slow.hpp"
#include "core/indicators/volume/volume.hpp"

namespace zentak::core::volume {
namespace {

class Kvo {
  public:
    Kvo(std::size_t fast, std::size_t slow) : averages_(fast, slow) {}

    std::optional<double> step(const Candle& bar) {
        const double range = bar.high - bar.low;
        const double sum = bar.high + bar.low + bar.close;
        if (!has_previous_) {
            remember(range, sum);
            return std::nullopt;
        }
        // The trend is 0 until the sum first moves; an equal sum keeps it.
        double trend = trend_;
        if (sum > previous_sum_) {
            trend = 1.0;
        } else if (sum < previous_sum_) {
            trend = -1.0;
        }
        accumulated_ = (trend == trend_ ? accumulated_ : previous_range_) + range;
        trend_ = trend;
        remember(range, sum);
        const double force =
            accumulated_ == 0.0
                ? 0.0
                : trend * bar.volume * std::fabs(2.0 * (range / accumulated_ - 1.0)) * 100.0;
        if (!std::isfinite(force)) return std::nullopt;
        return averages_.update(force);
    }
    // The first force comes on the second bar.
    std::size_t warmup() const { return averages_.warmup() + 1; }

  private:
    void remember(double range, double sum) {
        previous_range_ = range;
        previous_sum_ = sum;
        has_previous_ = true;
    }

    momentum::MacdCore averages_;
    double previous_range_ = 0.0;
    double previous_sum_ = 0.0;
    double accumulated_ = 0.0;  // cm
    double trend_ = 0.0;
    bool has_previous_ = false;
};

}  // namespace

BuildResult make_kvo(std::size_t fast, std::size_t slow) {
    if (const auto error = check_fast_slow(fast, slow, "KVO needs fast < slow")) {
        return std::unexpected(*error);
    }
    return make_bar<Kvo>(fast, slow);
}

}  // namespace zentak::core::volume
