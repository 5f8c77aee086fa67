#pragma once

// Commodity channel index: the typical price's distance from its mean, in
// units of the window's mean deviation.

#include <cstddef>
#include <optional>

#include "core/candle.hpp"
#include "core/indicators/range_trend/typical_price.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::range_trend {

class Cci {
  public:
    // The running sum is recomputed exactly every n updates.
    explicit Cci(std::size_t n) : prices_(n, n), n_(double(n)) {}

    std::optional<double> step(const Candle& bar) {
        prices_.push(typical_price(bar));
        if (!prices_.full()) return std::nullopt;
        return channel_index(prices_.window(), prices_.sum() / n_);
    }
    std::size_t warmup() const { return prices_.period(); }

  private:
    WindowSum prices_;
    double n_;
};

}  // namespace zentak::core::range_trend
