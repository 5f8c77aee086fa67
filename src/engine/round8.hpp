#pragma once

#include <cmath>

namespace zentak::engine {

// Report rounding: eight decimals, halves away from zero; non-finite is 0.0.
// A value so large that x·10^8 overflows is already a whole number at eight
// decimals and is kept as it is.
inline double round8(double x) {
    if (!std::isfinite(x)) return 0.0;
    const double scaled = x * 100000000.0;
    if (!std::isfinite(scaled)) return x;
    return std::round(scaled) / 100000000.0;
}

}  // namespace zentak::engine
