// Williams %R: the close's distance below the last n bars' highest high, as a
// negative percentage of their range.
#include "core/indicators/range_trend/range_trend.hpp"
#include "core/primitives/high_low_window.hpp"

namespace zentak::core::range_trend {
namespace {

class WilliamsR {
  public:
    explicit WilliamsR(std::size_t n) : extremes_(n), n_(n) {}

    std::optional<double> step(const Candle& bar) {
        extremes_.update(bar.high, bar.low);
        if (!extremes_.full()) return std::nullopt;
        const double highest = extremes_.highest();
        const double lowest = extremes_.lowest();
        if (highest == lowest) return -50.0;
        return -100.0 * (highest - bar.close) / (highest - lowest);
    }
    std::size_t warmup() const { return n_; }

  private:
    HighLowWindow extremes_;
    std::size_t n_;
};

}  // namespace

BuildResult make_williams_r(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<WilliamsR>(period);
}

}  // namespace zentak::core::range_trend
