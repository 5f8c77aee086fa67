// True range: the bar's range widened to the previous close.
#include "core/primitives/true_range.hpp"

#include "core/indicators/range_trend/range_trend.hpp"

namespace zentak::core::range_trend {
namespace {

class TrueRange {
  public:
    std::optional<double> step(const Candle& bar) { return ranges_.update(bar); }
    std::size_t warmup() const { return 1; }

  private:
    TrueRangeStream ranges_;
};

}  // namespace

BuildResult make_true_range() {
    return make_bar<TrueRange>();
}

}  // namespace zentak::core::range_trend
