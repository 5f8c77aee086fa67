// Wave trend: the typical price's distance from its exponential average in
// units of the average absolute distance (the channel), smoothed (wt1), and
// the simple average of that (wt2).
#include <algorithm>
#include <cmath>

#include "core/indicators/bar_oscillators/bar_oscillators.hpp"
#include "core/indicators/bar_oscillators/periods.hpp"
#include "core/indicators/range_trend/typical_price.hpp"
#include "core/primitives/smoothers.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::bar_oscillators {
namespace {

// A stage's value when it has one and it is finite: a bar stops at the first
// stage without one (reached only through overflow), and the stages after it
// are not fed.
std::optional<double> finite(std::optional<double> v) {
    if (v && !std::isfinite(*v)) return std::nullopt;
    return v;
}

class WaveTrend {
  public:
    static constexpr auto fields = WAVE_TREND_OUTPUTS;

    WaveTrend(std::size_t channel, std::size_t average, std::size_t signal)
        : centre_(channel), channel_(channel), smoothed_(average), signal_(signal) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        const auto price = finite(range_trend::typical_price(bar));
        if (!price) return std::nullopt;
        const auto centre = finite(centre_.update(*price));
        if (!centre) return std::nullopt;
        const double distance = *price - *centre;
        const auto channel = finite(channel_.update(std::fabs(distance)));
        if (!channel) return std::nullopt;
        // A channel within rounding of zero is taken as none.
        constexpr double near_zero = 16.0 * 2.220446049250313e-16;
        const auto index = finite(*channel <= near_zero * std::max(std::fabs(*centre), 1.0)
                                      ? 0.0
                                      : distance / (0.015 * *channel));
        if (!index) return std::nullopt;
        const auto wt1 = finite(smoothed_.update(*index));
        if (!wt1) return std::nullopt;
        const auto wt2 = finite(signal_.update(*wt1));
        if (!wt2) return std::nullopt;
        return std::array{*wt1, *wt2};
    }
    std::size_t warmup() const {
        return 2 * centre_.period() + smoothed_.period() + signal_.period() - 3;
    }

  private:
    Ema centre_;
    Ema channel_;
    Ema smoothed_;
    RingSma signal_;
};

}  // namespace

BuildResult make_wave_trend(std::size_t channel, std::size_t average, std::size_t signal) {
    if (const auto error = check_periods({channel, average, signal})) {
        return std::unexpected(*error);
    }
    return make_bar<WaveTrend>(channel, average, signal);
}

}  // namespace zentak::core::bar_oscillators
