#pragma once

#include <cstddef>
#include <optional>

#include "core/candle.hpp"
#include "core/primitives/true_range.hpp"

namespace zentak::core::bands {

// A single-line stop kept a multiple of the average true range from the
// price: once the average exists, `Rule` moves the stop for each bar's close
// and the distance d = multiplier·ATR, and answers it.
template <class Rule>
class AtrStop {
  public:
    AtrStop(std::size_t n, double multiplier) : atr_(n), multiplier_(multiplier) {}

    std::optional<double> step(const Candle& bar) {
        const auto atr = atr_.update(bar);
        if (!atr) return std::nullopt;
        return rule_(bar.close, multiplier_ * *atr);
    }
    std::size_t warmup() const { return atr_.period(); }

  private:
    AverageTrueRange atr_;
    double multiplier_;
    Rule rule_;
};

}  // namespace zentak::core::bands
