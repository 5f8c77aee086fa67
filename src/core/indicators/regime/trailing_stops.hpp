#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "core/error.hpp"

namespace zentak::core::regime {

// The size a trailing stop moves by must be a finite number above 0.
inline std::optional<CoreError> check_stop_size(double size) {
    if (std::isfinite(size) && size > 0.0) return std::nullopt;
    return CoreError::non_positive_multiplier();
}

// A stop that trails the value from below while long and from above while
// short, long at the start. It only tightens, and when the value crosses it
// the side flips and the stop starts again from the value's own level.
// `levels.below(x)` and `levels.above(x)` are the stop levels for x. A level
// that overflowed to infinity is no stop: that update answers nothing and
// leaves the stop as it was, like a refused input.
template <class Levels>
class TrailingStop {
  public:
    explicit TrailingStop(Levels levels) : levels_(levels) {}

    std::optional<double> step(double x) {
        const bool to_long = !started_ || (long_ ? !(x < stop_) : x > stop_);
        const double level = to_long ? levels_.below(x) : levels_.above(x);
        if (!std::isfinite(level)) return std::nullopt;
        if (!started_ || to_long != long_) {
            stop_ = level;
        } else {
            stop_ = long_ ? std::max(stop_, level) : std::min(stop_, level);
        }
        started_ = true;
        long_ = to_long;
        return stop_;
    }
    std::size_t warmup() const { return 1; }

  private:
    Levels levels_;
    double stop_ = 0.0;
    bool long_ = true;
    bool started_ = false;
};

}  // namespace zentak::core::regime
