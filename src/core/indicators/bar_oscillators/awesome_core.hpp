#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>

#include "core/candle.hpp"
#include "core/primitives/smoothers.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::bar_oscillators {

// The awesome oscillator: the fast simple average of the median price less
// the slow one, both fed every bar; a value once both have one.
class AwesomeCore {
  public:
    AwesomeCore(std::size_t fast, std::size_t slow) : fast_(fast), slow_(slow) {}

    std::optional<double> update(const Candle& bar) {
        const double median = midpoint(bar.high, bar.low);
        const auto fast = fast_.update(median);
        const auto slow = slow_.update(median);
        if (!fast || !slow) return std::nullopt;
        return *fast - *slow;
    }
    // The bar of the first value.
    std::size_t warmup() const { return std::max(fast_.period(), slow_.period()); }

  private:
    RingSma fast_;
    RingSma slow_;
};

}  // namespace zentak::core::bar_oscillators
