// Overnight gap: each day's open against the close before it, as a fraction,
// answered on every bar of that day.
#include "core/indicators/price_transforms/day_returns.hpp"
#include "core/indicators/price_transforms/price_transforms.hpp"

namespace zentak::core::price_transforms {
namespace {

class OvernightGap {
  public:
    explicit OvernightGap(std::int32_t offset_minutes) : returns_(offset_minutes) {}

    std::optional<double> step(const Candle& bar) {
        const auto returns = returns_.update(bar);
        if (!returns) return std::nullopt;
        return (*returns)[0];
    }
    std::size_t warmup() const { return 2; }

  private:
    OvernightReturns returns_;
};

}  // namespace

BuildResult make_overnight_gap(std::int32_t offset_minutes) {
    return make_bar<OvernightGap>(offset_minutes);
}

}  // namespace zentak::core::price_transforms
