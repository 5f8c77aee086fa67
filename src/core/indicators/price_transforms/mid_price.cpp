// Mid price: the midpoint of the highest high and the lowest low of the last
// n bars.
#include "core/indicators/price_transforms/price_transforms.hpp"
#include "core/primitives/high_low_window.hpp"
#include "core/primitives/period.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::price_transforms {
namespace {

class MidPrice {
  public:
    explicit MidPrice(std::size_t n) : extremes_(n), n_(n) {}

    std::optional<double> step(const Candle& bar) {
        extremes_.update(bar.high, bar.low);
        if (!extremes_.full()) return std::nullopt;
        return midpoint(extremes_.highest(), extremes_.lowest());
    }
    std::size_t warmup() const { return n_; }

  private:
    HighLowWindow extremes_;
    std::size_t n_;
};

}  // namespace

BuildResult make_mid_price(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<MidPrice>(period);
}

}  // namespace zentak::core::price_transforms
