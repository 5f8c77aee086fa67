#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "core/candle.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::bar_oscillators {

// The three smoothed averages (Wilder's rule, seeded with the mean of their
// first inputs) of the median price: jaw, teeth and lips, once all three
// have values. The lines are not shifted forward in time.
class AlligatorLines {
  public:
    AlligatorLines(std::size_t jaw, std::size_t teeth, std::size_t lips)
        : jaw_(jaw), teeth_(teeth), lips_(lips) {}

    std::optional<std::array<double, 3>> update(const Candle& bar) {
        const double median = midpoint(bar.high, bar.low);
        const auto jaw = jaw_.update(median);
        const auto teeth = teeth_.update(median);
        const auto lips = lips_.update(median);
        if (!jaw || !teeth || !lips) return std::nullopt;
        return std::array{*jaw, *teeth, *lips};
    }
    std::size_t warmup() const {
        return std::max({jaw_.period(), teeth_.period(), lips_.period()});
    }

  private:
    WilderSmoother jaw_;
    WilderSmoother teeth_;
    WilderSmoother lips_;
};

}  // namespace zentak::core::bar_oscillators
