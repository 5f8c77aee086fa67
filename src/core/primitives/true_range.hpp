#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "core/candle.hpp"
#include "core/primitives/wilder.hpp"

namespace zentak::core {

// The largest of high − low, |high − pc| and |low − pc| for the previous
// close pc. The bar is a validated one, so no operand is NaN (a difference of
// finite prices is at worst infinite) and the plain maximum is the one that
// would skip a NaN operand.
inline double true_range(const Candle& bar, double previous_close) {
    const double range = std::max(bar.high - bar.low, std::fabs(bar.high - previous_close));
    return std::max(range, std::fabs(bar.low - previous_close));
}

// The true range of each bar against the close of the bar before it; the
// first bar, which has none, gives high − low.
class TrueRangeStream {
  public:
    double update(const Candle& bar) {
        const double tr = has_previous_ ? true_range(bar, previous_close_) : bar.high - bar.low;
        previous_close_ = bar.close;
        has_previous_ = true;
        return tr;
    }

  private:
    double previous_close_ = 0.0;
    bool has_previous_ = false;
};

// Average true range: the Wilder average (fused form) of the true ranges, the
// first bar's high − low included; its first value comes on bar n.
class AverageTrueRange {
  public:
    explicit AverageTrueRange(std::size_t n) : average_(n) {}

    std::optional<double> update(const Candle& bar) { return average_.update(ranges_.update(bar)); }
    std::size_t period() const { return average_.period(); }

  private:
    TrueRangeStream ranges_;
    WilderAverage average_;
};

}  // namespace zentak::core
