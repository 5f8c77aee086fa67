#pragma once

#include <cstddef>
#include <optional>

#include "core/indicators/momentum/lookback.hpp"
#include "core/member.hpp"

namespace zentak::core::momentum {

// A comparison of x with x(t − n): `Form` turns (x, old) into the value and
// says which inputs it accepts (an input it refuses changes nothing).
template <class Form>
class RateOfChange {
  public:
    explicit RateOfChange(std::size_t n) : lookback_(n) {}

    std::optional<double> step(double x) {
        if (!Form::accepts(x)) return std::nullopt;
        const auto old = lookback_.push(x);
        if (!old) return std::nullopt;
        return Form::value(x, *old);
    }
    std::size_t warmup() const { return lookback_.period() + 1; }

  private:
    Lookback lookback_;
};

// Every finite input.
struct AnyInput {
    static bool accepts(double) { return true; }
};

template <class Form>
BuildResult make_rate_of_change(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<RateOfChange<Form>>(period);
}

}  // namespace zentak::core::momentum
