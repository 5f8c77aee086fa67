// Overnight and intraday returns: each day's open against the close before
// it, and each bar's close against the day's open.
#include "core/indicators/price_transforms/day_returns.hpp"
#include "core/indicators/price_transforms/price_transforms.hpp"

namespace zentak::core::price_transforms {
namespace {

class OvernightIntradayReturn {
  public:
    static constexpr auto fields = OVERNIGHT_INTRADAY_OUTPUTS;

    explicit OvernightIntradayReturn(std::int32_t offset_minutes) : returns_(offset_minutes) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) { return returns_.update(bar); }
    std::size_t warmup() const { return 2; }

  private:
    OvernightReturns returns_;
};

}  // namespace

BuildResult make_overnight_intraday_return(std::int32_t offset_minutes) {
    return make_bar<OvernightIntradayReturn>(offset_minutes);
}

}  // namespace zentak::core::price_transforms
