#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "core/candle.hpp"

namespace zentak::core::range_trend {

// The acceleration factor of one side: where it starts, how much each new
// extreme adds, and its cap.
struct Acceleration {
    double initial;
    double step;
    double maximum;
};

// The stop level answered for a bar and the side held after it.
struct StopAndReverse {
    double sar;
    bool long_position;
};

// Parabolic stop and reverse, with a start value that may fix the first side
// and level (0: the side by directional movement, the level at the previous
// extreme) and an offset that moves the level on each reversal (0: none).
class ParabolicSar {
  public:
    ParabolicSar(double start, double offset, Acceleration long_side, Acceleration short_side)
        : start_(start), offset_(offset), long_side_(long_side), short_side_(short_side) {}

    std::optional<StopAndReverse> update(const Candle& bar) {
        if (bars_ == 0) {
            previous_high_ = bar.high;
            previous_low_ = bar.low;
            bars_ = 1;
            return std::nullopt;
        }
        const double candidate = bars_ == 1 ? start(bar) : trail();
        if (long_ && bar.low <= candidate) {
            sar_ = std::max(std::max(extreme_, previous_high_), bar.high);
            if (offset_ > 0.0) sar_ = sar_ + std::fabs(sar_) * offset_;
            enter(false, bar.low);
        } else if (!long_ && bar.high >= candidate) {
            sar_ = std::min(std::min(extreme_, previous_low_), bar.low);
            if (offset_ > 0.0) sar_ = sar_ - std::fabs(sar_) * offset_;
            enter(true, bar.high);
        } else {
            sar_ = candidate;
            if (long_ && bar.high > extreme_) {
                extreme_ = bar.high;
                factor_ = std::min(factor_ + long_side_.step, long_side_.maximum);
            } else if (!long_ && bar.low < extreme_) {
                extreme_ = bar.low;
                factor_ = std::min(factor_ + short_side_.step, short_side_.maximum);
            }
        }
        // Bar 1 never clamps: on bar 3 the bar before the previous is bar 2.
        before_high_ = bars_ == 1 ? bar.high : previous_high_;
        before_low_ = bars_ == 1 ? bar.low : previous_low_;
        previous_high_ = bar.high;
        previous_low_ = bar.low;
        bars_ = 2;
        return StopAndReverse{sar_, long_};
    }

  private:
    // Bar 2: the first side, level, extreme and factor; the level is then
    // tested for a reversal like any candidate.
    double start(const Candle& bar) {
        if (start_ != 0.0) {
            long_ = start_ > 0.0;
            sar_ = std::fabs(start_);
        } else {
            const double up = bar.high - previous_high_;
            const double down = previous_low_ - bar.low;
            long_ = !(down > up && down > 0.0);
            sar_ = long_ ? previous_low_ : previous_high_;
        }
        extreme_ = long_ ? bar.high : bar.low;
        factor_ = long_ ? long_side_.initial : short_side_.initial;
        return sar_;
    }

    // Later bars: the level moves toward the extreme, but never into the
    // range of the two bars before.
    double trail() const {
        const double candidate = sar_ + factor_ * (extreme_ - sar_);
        if (long_) return std::min(std::min(candidate, previous_low_), before_low_);
        return std::max(std::max(candidate, previous_high_), before_high_);
    }

    void enter(bool long_position, double extreme) {
        long_ = long_position;
        extreme_ = extreme;
        factor_ = long_position ? long_side_.initial : short_side_.initial;
    }

    double start_;
    double offset_;
    Acceleration long_side_;
    Acceleration short_side_;
    int bars_ = 0;
    bool long_ = true;
    double sar_ = 0.0;
    double extreme_ = 0.0;
    double factor_ = 0.0;
    double previous_high_ = 0.0;
    double previous_low_ = 0.0;
    double before_high_ = 0.0;
    double before_low_ = 0.0;
};

}  // namespace zentak::core::range_trend
