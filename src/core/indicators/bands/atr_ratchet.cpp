// ATR ratchet: a stop started a multiple of the average true range from the
// close that moves toward the price by a further step of the average every
// bar, and restarts on the other side when the close crosses it.
#include "core/indicators/bands/bands.hpp"
#include "core/primitives/true_range.hpp"

namespace zentak::core::bands {
namespace {

class AtrRatchet {
  public:
    static constexpr auto fields = STOP_OUTPUTS;

    AtrRatchet(std::size_t n, double k, double r) : atr_(n), k_(k), r_(r) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        const auto atr = atr_.update(bar);
        if (!atr) return std::nullopt;
        const double close = bar.close;
        if (direction_ == 0.0) {
            direction_ = 1.0;
            stop_ = close - k_ * *atr;
        } else if (direction_ > 0.0) {
            stop_ = stop_ + r_ * *atr;
            if (close < stop_) {
                direction_ = -1.0;
                stop_ = close + k_ * *atr;
            }
        } else {
            stop_ = stop_ - r_ * *atr;
            if (close > stop_) {
                direction_ = 1.0;
                stop_ = close - k_ * *atr;
            }
        }
        return std::array{stop_, direction_};
    }
    std::size_t warmup() const { return atr_.period(); }

  private:
    AverageTrueRange atr_;
    double k_;
    double r_;
    double stop_ = 0.0;
    double direction_ = 0.0;  // 0 until the first value
};

}  // namespace

BuildResult make_atr_ratchet(std::size_t period, double distance_multiplier, double ratchet_step) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<AtrRatchet>(period, distance_multiplier, ratchet_step);
}

}  // namespace zentak::core::bands
