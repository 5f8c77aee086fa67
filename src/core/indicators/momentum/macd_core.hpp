#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>

#include "core/primitives/smoothers.hpp"

namespace zentak::core::momentum {

// The difference of a fast and a slow exponential average of one series,
// both seeded with the mean of their first inputs. A value exists on an
// update when the fast average answered and the slow one is seeded.
class MacdCore {
  public:
    MacdCore(std::size_t fast, std::size_t slow) : fast_(fast), slow_(slow) {}

    std::optional<double> update(double x) {
        const auto fast = fast_.update(x);
        slow_.update(x);
        if (!fast || !slow_.seeded()) return std::nullopt;
        return *fast - slow_.value();
    }

    // The input on which the first value is due.
    std::size_t warmup() const { return std::max(fast_.period(), slow_.period()); }

  private:
    Ema fast_;
    Ema slow_;
};

}  // namespace zentak::core::momentum
