#pragma once

#include <cmath>

namespace zentak::engine {

// Report rounding: eight decimals, halves away from zero; non-finite is 0.0.
inline double round8(double x) {
    if (!std::isfinite(x)) return 0.0;
    return std::round(x * 100000000.0) / 100000000.0;
}

}  // namespace zentak::engine
