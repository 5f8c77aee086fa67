// TD Moving Average: simple averages of the bar mid-points over st1 and st2
// bars.
#include "core/indicators/sequential/sequential.hpp"
#include "core/primitives/smoothers.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::sequential {
namespace {

class TdMovingAverage {
  public:
    static constexpr auto fields = TD_MOVING_AVERAGE_OUTPUTS;

    TdMovingAverage(std::size_t st1, std::size_t st2) : short_(st1), long_(st2) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        const double mid = midpoint(bar.high, bar.low);
        const auto st1 = short_.update(mid);
        const auto st2 = long_.update(mid);
        // st1 < st2, so the shorter average has a value whenever the longer does.
        if (!st2) return std::nullopt;
        return std::array{*st1, *st2};
    }
    std::size_t warmup() const { return long_.period(); }

  private:
    RingSma short_;
    RingSma long_;
};

}  // namespace

BuildResult make_td_moving_average(std::size_t st1, std::size_t st2) {
    if (st1 == 0 || st2 == 0) return std::unexpected(CoreError::zero_period());
    if (st1 >= st2) {
        return std::unexpected(CoreError::invalid_period(
            "TD moving average ST1 period must be strictly less than ST2"));
    }
    if (st1 > MAX_PERIOD || st2 > MAX_PERIOD) {
        return std::unexpected(CoreError::invalid_period(PERIOD_TOO_LONG));
    }
    return make_bar<TdMovingAverage>(st1, st2);
}

}  // namespace zentak::core::sequential
