// TD Pressure: the mean of each bar's volume weighted by where it closed in
// its range, as a percentage of the mean volume over n bars.
#include "core/indicators/sequential/sequential.hpp"
#include "core/indicators/sequential/window_sums.hpp"

namespace zentak::core::sequential {
namespace {

class TdPressure {
  public:
    explicit TdPressure(std::size_t n) : bars_(n), n_(double(n)) {}

    std::optional<double> step(const Candle& bar) {
        const double range = bar.high - bar.low;
        const double pressure = range > 0.0 ? (bar.close - bar.open) / range * bar.volume : 0.0;
        bars_.push({pressure, bar.volume});
        if (!bars_.full()) return std::nullopt;
        const auto [pressures, volumes] = sums_oldest_first(bars_);
        const double mean_volume = volumes / n_;
        if (mean_volume == 0.0) return 0.0;
        return pressures / n_ * 100.0 / mean_volume;
    }
    std::size_t warmup() const { return bars_.capacity(); }

  private:
    CappedDeque<std::array<double, 2>> bars_;
    double n_;
};

}  // namespace

BuildResult make_td_pressure(std::size_t n) {
    if (const auto error = check_period(n)) return std::unexpected(*error);
    return make_bar<TdPressure>(n);
}

}  // namespace zentak::core::sequential
