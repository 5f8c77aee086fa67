#pragma once

// The frame shared by the chart and harmonic patterns: a rule read off the
// last few confirmed swing pivots on the bar that confirms the newest.

#include <cstddef>
#include <optional>
#include <utility>

#include "core/candle.hpp"
#include "core/indicators/chart_patterns/swings.hpp"

namespace zentak::core::chart_patterns {

// The value a pattern completed by pivot p gives: +1.0 when p is a swing low
// (a bullish turn), −1.0 when it is a swing high.
inline double by(const Pivot& p) {
    return -p.kind;
}

// A pattern of M pivots: nothing until M pivots are confirmed; then on each
// bar 0.0, except on a bar that confirms a pivot, where `rule` judges the
// last M pivots (P1 the oldest at index 0) and answers +1.0, −1.0 or 0.0.
template <std::size_t M, class Rule>
class SwingPattern {
  public:
    explicit SwingPattern(Rule rule = {}) : rule_(std::move(rule)) {}

    std::optional<double> step(const Candle& bar) {
        const bool confirmed = swings_.update(bar.high, bar.low);
        if (swings_.pivots().size() < M) return std::nullopt;
        return confirmed ? rule_(swings_.pivots()) : 0.0;
    }
    std::size_t warmup() const { return M + 1; }

  private:
    SwingPivots<M> swings_;
    Rule rule_;
};

}  // namespace zentak::core::chart_patterns

namespace zentak::core::chart_patterns {

// The two swing highs and the two swing lows among four alternating pivots,
// the older of each first.
struct HighsAndLows {
    double h1;
    double h2;
    double l1;
    double l2;
};

inline HighsAndLows highs_and_lows(const PivotList<4>& p) {
    if (p[0].kind == SWING_HIGH) return {p[0].price, p[2].price, p[1].price, p[3].price};
    return {p[1].price, p[3].price, p[0].price, p[2].price};
}

// Two swing highs or two swing lows at the same level, within 3 %.
inline bool flat(double older, double newer) {
    return near(older, newer, 0.03);
}

}  // namespace zentak::core::chart_patterns
