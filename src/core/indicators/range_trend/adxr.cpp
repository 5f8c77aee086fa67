// Average directional index rating: the mean of the ADX now and n − 1 bars ago.
#include "core/indicators/range_trend/directional_movement.hpp"
#include "core/indicators/range_trend/range_trend.hpp"
#include "core/primitives/capped_deque.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::range_trend {
namespace {

class Adxr {
  public:
    explicit Adxr(std::size_t n) : adx_(n), history_(n) {}

    std::optional<double> step(const Candle& bar) {
        const auto adx = adx_.update(bar);
        if (!adx) return std::nullopt;
        // Index 2 is the ADX in AdxCore's {+DI, −DI, ADX} answer. Once full, history holds the
        // last n ADX values, so its front is the ADX n − 1 bars before its back.
        history_.push((*adx)[2]);
        if (!history_.full()) return std::nullopt;
        return midpoint(history_.back(), history_.front());
    }
    // The first ADX comes on bar 2n and history fills n − 1 bars later. For n = 14 that is 28 + 13
    // = 41 = 3·14 − 1.
    std::size_t warmup() const { return 3 * adx_.period() - 1; }

  private:
    AdxCore adx_;
    CappedDeque<double> history_;
};

}  // namespace

BuildResult make_adxr(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<Adxr>(period);
}

}  // namespace zentak::core::range_trend
