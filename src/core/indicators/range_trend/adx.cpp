// Average directional index, with the +DI and −DI it is made of.
#include "core/indicators/range_trend/directional_movement.hpp"
#include "core/indicators/range_trend/range_trend.hpp"

namespace zentak::core::range_trend {
namespace {

class Adx {
  public:
    static constexpr auto fields = ADX_OUTPUTS;

    explicit Adx(std::size_t n) : adx_(n) {}

    std::optional<std::array<double, 3>> step(const Candle& bar) { return adx_.update(bar); }
    std::size_t warmup() const { return adx_.warmup(); }

  private:
    AdxCore adx_;
};

}  // namespace

BuildResult make_adx(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<Adx>(period);
}

}  // namespace zentak::core::range_trend
