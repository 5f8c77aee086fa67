#pragma once

#include <algorithm>
#include <cstddef>

#include "core/candle.hpp"

namespace zentak::core::profiles {

// The highest high and lowest low of the first n accepted bars, frozen from
// the n-th bar on.
class OpeningBars {
  public:
    explicit OpeningBars(std::size_t n) : n_(n) {}

    void update(const Candle& bar) {
        if (seen_ == n_) return;
        high_ = seen_ == 0 ? bar.high : std::max(high_, bar.high);
        low_ = seen_ == 0 ? bar.low : std::min(low_, bar.low);
        ++seen_;
    }

    double high() const { return high_; }
    double low() const { return low_; }

  private:
    std::size_t n_;
    std::size_t seen_ = 0;
    double high_ = 0.0;
    double low_ = 0.0;
};

}  // namespace zentak::core::profiles
