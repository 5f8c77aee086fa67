#pragma once

// Swing points: the extremes a series confirms by moving a fixed fraction
// away from them, kept as a short list of alternating highs and lows.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zentak::core::chart_patterns {

// A confirmed extreme: its price, +1.0 for a high and −1.0 for a low, and
// the 0-based number of the accepted bar that made it.
struct Pivot {
    double price;
    double kind;
    std::uint64_t index;
};

inline constexpr double SWING_HIGH = 1.0;
inline constexpr double SWING_LOW = -1.0;

// Whether a and b lie within the fraction f of the larger magnitude; the
// smallest normal double keeps the bound positive when both are zero.
inline bool near(double a, double b, double f) {
    constexpr double smallest_normal = 2.2250738585072014e-308;
    return std::fabs(a - b) <= f * std::max({std::fabs(a), std::fabs(b), smallest_normal});
}

// An inclusive window of ratios; a NaN ratio lies in none.
inline bool within(double ratio, double lo, double hi) {
    return ratio >= lo && ratio <= hi;
}

// The last K pivots, oldest first. An append to a full list drops the
// oldest; K is a handful, so shifting the rest down costs nothing.
template <std::size_t K>
class PivotList {
  public:
    void push(const Pivot& p) {
        if (size_ == K) {
            for (std::size_t i = 1; i < K; ++i) pivots_[i - 1] = pivots_[i];
            --size_;
        }
        pivots_[size_++] = p;
    }

    std::size_t size() const { return size_; }
    // i = 0 is the oldest pivot held.
    const Pivot& operator[](std::size_t i) const { return pivots_[i]; }
    Pivot& newest() { return pivots_[size_ - 1]; }
    const Pivot& newest() const { return pivots_[size_ - 1]; }

  private:
    std::array<Pivot, K> pivots_{};
    std::size_t size_ = 0;
};

// The swing rules on each accepted bar's high and low. The current swing
// runs up or down from its extreme; a bar that extends the extreme moves it,
// and otherwise a bar that reaches the threshold r back from it confirms the
// extreme as a pivot and starts the opposite swing from itself. Extension is
// tested first, so a bar that extends a swing never confirms it.
class SwingFinder {
  public:
    explicit SwingFinder(double threshold) : down_(1.0 - threshold), up_(1.0 + threshold) {}

    std::optional<Pivot> update(double high, double low) {
        const std::uint64_t i = bars_++;
        if (i == 0) {
            extreme_ = high;
            extreme_index_ = i;
            return std::nullopt;
        }
        if (rising_) {
            if (high > extreme_) return extend(high, i);
            if (low <= down_ * extreme_) return reverse(SWING_HIGH, low, i);
        } else {
            if (low < extreme_) return extend(low, i);
            if (high >= up_ * extreme_) return reverse(SWING_LOW, high, i);
        }
        return std::nullopt;
    }

    // The number of the bar last accepted (i_now).
    std::uint64_t now() const { return bars_ - 1; }

  private:
    std::optional<Pivot> extend(double price, std::uint64_t i) {
        extreme_ = price;
        extreme_index_ = i;
        return std::nullopt;
    }
    std::optional<Pivot> reverse(double kind, double price, std::uint64_t i) {
        const Pivot confirmed{extreme_, kind, extreme_index_};
        rising_ = !rising_;
        extreme_ = price;
        extreme_index_ = i;
        return confirmed;
    }

    double down_;
    double up_;
    bool rising_ = true;
    double extreme_ = 0.0;
    std::uint64_t extreme_index_ = 0;
    std::uint64_t bars_ = 0;
};

// The swing rules at the family's fixed threshold of 5 %, with the last K
// confirmed pivots.
template <std::size_t K>
class SwingPivots {
  public:
    static constexpr double THRESHOLD = 0.05;

    // Whether this bar confirmed a pivot.
    bool update(double high, double low) {
        const auto confirmed = finder_.update(high, low);
        if (confirmed) pivots_.push(*confirmed);
        return confirmed.has_value();
    }

    const PivotList<K>& pivots() const { return pivots_; }
    std::uint64_t now() const { return finder_.now(); }

  private:
    SwingFinder finder_{THRESHOLD};
    PivotList<K> pivots_;
};

}  // namespace zentak::core::chart_patterns
