#pragma once

// Fractal pivots: a bar whose high stands strictly above (or whose low
// strictly below) those of a fixed number of bars on each side of it.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/candle.hpp"
#include "core/indicators/chart_patterns/swings.hpp"
#include "core/primitives/capped_deque.hpp"
#include "core/primitives/high_low_window.hpp"

namespace zentak::core::chart_patterns {

// The last before + after + 1 bars, judged at the bar with `before` bars
// ahead of it and `after` behind it (the candidate). A short window is
// scanned; in a long one the bars after the candidate and the bars before it
// each feed a window of highest highs and lowest lows, so a bar costs
// amortised O(1) however long the window. The extremes are the bars' own
// prices, so the strict comparisons are those of the scan. Storage grows
// with the bars up to the window.
class FractalWindow {
  public:
    struct Candidate {
        double high;
        double low;
        bool pivot_high;  // high strictly above every other high of the window
        bool pivot_low;   // low strictly below every other low
    };

    // Up to this many bars a scan costs less than keeping the extremes.
    static constexpr std::size_t SCANNED = 32;

    FractalWindow(std::size_t before, std::size_t after)
        : bars_(before + after + 1),
          sliding_(bars_.capacity() > SCANNED),
          later_(sliding_ ? after : 1),
          earlier_(sliding_ ? before : 1),
          before_(before),
          after_(after) {}

    // Nothing until the window is full.
    std::optional<Candidate> update(double high, double low) {
        bars_.push({high, low});
        if (sliding_) {
            later_.update(high, low);
            // The bar that has just moved ahead of the candidate's place.
            if (bars_.size() > after_ + 1) {
                const HighLow& ahead = bars_[bars_.size() - after_ - 2];
                earlier_.update(ahead.high, ahead.low);
            }
        }
        if (!bars_.full()) return std::nullopt;
        const HighLow& c = bars_[before_];
        if (sliding_) {
            return Candidate{c.high, c.low,
                             c.high > earlier_.highest() && c.high > later_.highest(),
                             c.low < earlier_.lowest() && c.low < later_.lowest()};
        }
        // The candidate is a pivot high when it is the only bar whose high
        // reaches its own, and likewise for the low.
        std::size_t reaching_high = 0;
        std::size_t reaching_low = 0;
        bars_.for_each([&](const HighLow& b) {
            reaching_high += b.high >= c.high;
            reaching_low += b.low <= c.low;
        });
        const bool pivot_high = reaching_high == 1;
        const bool pivot_low = reaching_low == 1;
        return Candidate{c.high, c.low, pivot_high, pivot_low};
    }

  private:
    struct HighLow {
        double high;
        double low;
    };

    CappedDeque<HighLow> bars_;
    bool sliding_;
    HighLowWindow later_;    // the `after` newest bars
    HighLowWindow earlier_;  // the `before` bars ahead of the candidate
    std::size_t before_;
    std::size_t after_;
};

// A list of the last K fractal pivots whose kinds alternate: a pivot of the
// kind of the newest entry replaces it only when it extends it (a higher
// high, a lower low); any other pivot is appended.
template <std::size_t K>
class AlternatingPivots {
  public:
    enum class Added { Appended, Extended, Ignored };

    Added add(const Pivot& p) {
        if (pivots_.size() == 0 || pivots_.newest().kind != p.kind) {
            pivots_.push(p);
            return Added::Appended;
        }
        Pivot& newest = pivots_.newest();
        const bool extends = p.kind == SWING_HIGH ? p.price > newest.price : p.price < newest.price;
        if (!extends) return Added::Ignored;
        newest.price = p.price;
        newest.index = p.index;
        return Added::Extended;
    }

    const PivotList<K>& pivots() const { return pivots_; }

  private:
    PivotList<K> pivots_;
};

// Fractal pivots of strength n (n bars on each side) in an alternating list
// of the last K, each with the 0-based number of its bar; a bar that is both
// a pivot high and a pivot low is ignored.
template <std::size_t K>
class FractalPivots {
  public:
    using Added = typename AlternatingPivots<K>::Added;

    explicit FractalPivots(std::size_t n) : window_(n, n), n_(n) {}

    // What became of this bar's candidate: appended to the list, extending
    // its newest entry, or ignored (also when there is no pivot).
    Added update(const Candle& bar) {
        const std::uint64_t count = ++bars_;
        const auto c = window_.update(bar.high, bar.low);
        if (!c || c->pivot_high == c->pivot_low) return Added::Ignored;
        const std::uint64_t index = count - n_ - 1;
        return c->pivot_high ? list_.add({c->high, SWING_HIGH, index})
                             : list_.add({c->low, SWING_LOW, index});
    }

    const PivotList<K>& pivots() const { return list_.pivots(); }
    // The number of bars accepted.
    std::uint64_t bars() const { return bars_; }

  private:
    FractalWindow window_;
    AlternatingPivots<K> list_;
    std::size_t n_;
    std::uint64_t bars_ = 0;
};

}  // namespace zentak::core::chart_patterns
