// Acceleration bands: each bar's high and low pushed apart in proportion to
// the bar's relative range, and simple averages of them and of the close.
#include <cmath>

#include "core/indicators/bands/bands.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::bands {
namespace {

class AccelerationBands {
  public:
    static constexpr auto fields = BAND_OUTPUTS;

    AccelerationBands(std::size_t n, double factor)
        : upper_(n), middle_(n), lower_(n), factor_(factor) {}

    std::optional<std::array<double, 3>> step(const Candle& bar) {
        const double sum = bar.high + bar.low;
        const double t = sum == 0.0 ? 0.0 : (bar.high - bar.low) / sum;
        const auto upper = upper_.update(bar.high * std::fma(factor_, t, 1.0));
        const auto middle = middle_.update(bar.close);
        const auto lower = lower_.update(bar.low * std::fma(-factor_, t, 1.0));
        if (!upper) return std::nullopt;
        return std::array{*upper, *middle, *lower};
    }
    std::size_t warmup() const { return upper_.period(); }

  private:
    RingSma upper_;
    RingSma middle_;
    RingSma lower_;
    double factor_;
};

}  // namespace

BuildResult make_acceleration_bands(std::size_t period, double factor) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<AccelerationBands>(period, factor);
}

}  // namespace zentak::core::bands
