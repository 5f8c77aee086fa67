// Normalised average true range: the ATR as a percentage of the close.
#include "core/indicators/range_trend/range_trend.hpp"
#include "core/primitives/true_range.hpp"

namespace zentak::core::range_trend {
namespace {

class Natr {
  public:
    explicit Natr(std::size_t n) : atr_(n) {}

    std::optional<double> step(const Candle& bar) {
        const auto atr = atr_.update(bar);
        if (!atr) return std::nullopt;
        // Only an exact zero is guarded: a negative close still divides.
        return bar.close == 0.0 ? 0.0 : *atr * 100.0 / bar.close;
    }
    std::size_t warmup() const { return atr_.period(); }

  private:
    AverageTrueRange atr_;
};

}  // namespace

BuildResult make_natr(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<Natr>(period);
}

}  // namespace zentak::core::range_trend
