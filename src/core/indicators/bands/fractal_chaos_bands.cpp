// Fractal chaos bands: the high of the last bar that stood strictly above the
// p bars either side of it, and the low of the last one that stood strictly
// below them.
#include "core/indicators/bands/bands.hpp"
#include "core/primitives/capped_deque.hpp"
#include "core/primitives/high_low_window.hpp"

namespace zentak::core::bands {
namespace {

// Without a scan of the 2p + 1 bars: the p bars after the centre bar are the
// last p, whose extremes a sliding window keeps; the p bars before it are the
// window's content as it was just before the centre bar arrived, kept with
// that bar in a delay line of p + 1 bars.
class FractalChaosBands {
  public:
    static constexpr auto fields = FRACTAL_CHAOS_OUTPUTS;

    explicit FractalChaosBands(std::size_t p) : last_p_(p), delay_(p + 1), span_(2 * p + 1) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        delay_.push({bar.high, bar.low, last_p_.highest(), last_p_.lowest()});
        last_p_.update(bar.high, bar.low);
        if (seen_ < span_ && ++seen_ < span_) return std::nullopt;
        const Centre& centre = delay_.front();
        if (centre.high > centre.highest_before && centre.high > last_p_.highest()) {
            upper_ = centre.high;
            has_upper_ = true;
        }
        if (centre.low < centre.lowest_before && centre.low < last_p_.lowest()) {
            lower_ = centre.low;
            has_lower_ = true;
        }
        if (!has_upper_ || !has_lower_) return std::nullopt;
        return std::array{upper_, lower_};
    }
    std::size_t warmup() const { return span_; }

  private:
    struct Centre {
        double high;
        double low;
        double highest_before;  // of the p bars before this one
        double lowest_before;
    };

    HighLowWindow last_p_;
    CappedDeque<Centre> delay_;
    std::size_t span_;
    std::size_t seen_ = 0;
    double upper_ = 0.0;
    double lower_ = 0.0;
    bool has_upper_ = false;
    bool has_lower_ = false;
};

}  // namespace

BuildResult make_fractal_chaos_bands(std::size_t period) {
    // With the period held to MAX_PERIOD, 2p + 1 cannot overflow.
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<FractalChaosBands>(period);
}

}  // namespace zentak::core::bands
