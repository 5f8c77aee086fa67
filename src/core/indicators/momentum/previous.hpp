#pragma once

#include <optional>

namespace zentak::core::momentum {

// The previous input of a member that works on one-step changes: the first
// input only sets it.
class Previous {
  public:
    // Remembers x and answers the value it replaces, nothing on the first input.
    std::optional<double> exchange(double x) {
        const std::optional<double> before = has_value_ ? std::optional(value_) : std::nullopt;
        value_ = x;
        has_value_ = true;
        return before;
    }

  private:
    double value_ = 0.0;
    bool has_value_ = false;
};

}  // namespace zentak::core::momentum
