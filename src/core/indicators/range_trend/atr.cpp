// Average true range: the Wilder average of the true ranges.
#include "core/indicators/range_trend/range_trend.hpp"
#include "core/primitives/true_range.hpp"

namespace zentak::core::range_trend {
namespace {

class Atr {
  public:
    explicit Atr(std::size_t n) : atr_(n) {}

    std::optional<double> step(const Candle& bar) { return atr_.update(bar); }
    std::size_t warmup() const { return atr_.period(); }

  private:
    AverageTrueRange atr_;
};

}  // namespace

BuildResult make_atr(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<Atr>(period);
}

}  // namespace zentak::core::range_trend
