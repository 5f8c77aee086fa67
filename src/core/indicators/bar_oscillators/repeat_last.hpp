#pragma once

#include <optional>

namespace zentak::core::bar_oscillators {

// The answer of a member that repeats its previous value while its
// denominator is not positive, and has nothing to repeat before its first.
class RepeatLast {
  public:
    std::optional<double> fresh(double value) {
        last_ = value;
        return last_;
    }
    const std::optional<double>& repeat() const { return last_; }

  private:
    std::optional<double> last_;
};

}  // namespace zentak::core::bar_oscillators
