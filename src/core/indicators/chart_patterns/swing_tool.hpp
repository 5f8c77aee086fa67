#pragma once

// The frame shared by the Fibonacci tools: levels drawn from the newest
// confirmed swing pivots, answered on every bar once enough pivots exist.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/candle.hpp"
#include "core/indicators/chart_patterns/swings.hpp"

namespace zentak::core::chart_patterns {

// A Fibonacci tool: `Tool` keeps the last Tool::KEPT pivots, needs
// Tool::NEEDED of them, declares Tool::WARMUP and names its levels in
// Tool::fields. A tool whose levels move with time (Tool::MOVES) draws them
// on every bar from the pivots and the bar's number; the levels of any other
// tool change only with the pivots, so they are drawn on the bars that
// confirm one and repeated in between.
template <class Tool>
class SwingTool {
  public:
    static constexpr auto fields = Tool::fields;
    using Levels = std::array<double, fields.size()>;

    std::optional<Levels> step(const Candle& bar) {
        const bool confirmed = swings_.update(bar.high, bar.low);
        const auto& pivots = swings_.pivots();
        if (pivots.size() < Tool::NEEDED) return std::nullopt;
        if constexpr (Tool::MOVES) {
            return Tool::levels(pivots, swings_.now());
        } else {
            // The pivot that completed the list was confirmed on this bar, so
            // the levels are always drawn before they are first repeated.
            if (confirmed) levels_ = Tool::levels(pivots);
            return levels_;
        }
    }
    std::size_t warmup() const { return Tool::WARMUP; }

  private:
    SwingPivots<Tool::KEPT> swings_;
    Levels levels_{};
};

// The retracement levels of the move from a (older) to b (newer): b + x·(a − b)
// for x = 0, 0.236, 0.382, 0.5, 0.618, 0.786 and 1.
inline std::array<double, 7> retracement(double a, double b) {
    const double move = a - b;
    return {b + 0.0 * move,   b + 0.236 * move, b + 0.382 * move, b + 0.5 * move,
            b + 0.618 * move, b + 0.786 * move, b + 1.0 * move};
}

// The number of bars from pivot p to bar `now`, as a double.
inline double bars_since(const Pivot& p, std::uint64_t now) {
    return double(now - p.index);
}

}  // namespace zentak::core::chart_patterns
