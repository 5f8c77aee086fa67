#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <span>

namespace zentak::core {

// step(x[i]) for the first `count` values of x, each answer written to out
// (NaN for none); `last` takes the last row answered. How a run over a
// column starts, while the window still holds values from before it.
template <class Step>
std::size_t step_rows(std::span<const double> x, std::size_t count, double* out,
                      std::optional<std::size_t>& last, Step&& step) {
    std::size_t i = 0;
    for (; i < x.size() && i < count; ++i) {
        const std::optional<double> answer = step(x[i]);
        out[i] = answer ? *answer : std::numeric_limits<double>::quiet_NaN();
        if (answer) last = i;
    }
    return i;
}

}  // namespace zentak::core
