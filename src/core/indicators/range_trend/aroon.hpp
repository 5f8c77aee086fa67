#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/candle.hpp"
#include "core/primitives/high_low_window.hpp"

namespace zentak::core::range_trend {

// Aroon up and down over the last n + 1 bars: the position of the highest
// high and of the lowest low (0 for the oldest bar, n for the newest; the
// most recent of equal extremes) as a percentage of n.
class AroonCore {
  public:
    explicit AroonCore(std::size_t n) : extremes_(n + 1), n_(n), period_(double(n)) {}

    std::optional<std::array<double, 2>> update(const Candle& bar) {
        extremes_.update(bar.high, bar.low);
        if (seen_ <= n_ && ++seen_ <= n_) return std::nullopt;
        const auto position = [this](std::uint64_t age) { return double(n_ - age); };
        return std::array{position(extremes_.highest_age()) * 100.0 / period_,
                          position(extremes_.lowest_age()) * 100.0 / period_};
    }

    std::size_t warmup() const { return n_ + 1; }

  private:
    HighLowWindow extremes_;
    std::size_t n_;
    double period_;
    std::size_t seen_ = 0;
};

}  // namespace zentak::core::range_trend
