// Aroon: how recently the window's highest high and lowest low were made.
#include "core/indicators/range_trend/aroon.hpp"

#include "core/indicators/range_trend/range_trend.hpp"

namespace zentak::core::range_trend {
namespace {

class Aroon {
  public:
    static constexpr auto fields = AROON_OUTPUTS;

    explicit Aroon(std::size_t n) : aroon_(n) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) { return aroon_.update(bar); }
    std::size_t warmup() const { return aroon_.warmup(); }

  private:
    AroonCore aroon_;
};

}  // namespace

BuildResult make_aroon(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<Aroon>(period);
}

}  // namespace zentak::core::range_trend
