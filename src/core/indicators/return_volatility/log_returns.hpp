#pragma once

#include <cmath>
#include <optional>

namespace zentak::core::return_volatility {

// One-period logarithmic returns ln(x/prev) of a price series. Only prices
// above 0 are accepted, and only when their return is finite (a ratio beyond
// the range of doubles has none): any other price gives nothing and does not
// become the previous price. The first accepted price only sets it.
class LogReturns {
  public:
    std::optional<double> next(double x) {
        if (!(x > 0.0)) return std::nullopt;
        if (!has_prev_) {
            prev_ = x;
            has_prev_ = true;
            return std::nullopt;
        }
        const double r = std::log(x / prev_);
        if (!std::isfinite(r)) return std::nullopt;
        prev_ = x;
        return r;
    }

  private:
    double prev_ = 0.0;
    bool has_prev_ = false;
};

}  // namespace zentak::core::return_volatility
