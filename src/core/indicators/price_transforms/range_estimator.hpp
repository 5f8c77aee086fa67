#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "core/candle.hpp"
#include "core/error.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::price_transforms {

// ln(H/C)·ln(H/O) + ln(L/C)·ln(L/O), the first product fused: the bar's
// Rogers-Satchell variance term.
inline double rogers_satchell_term(const Candle& bar) {
    return std::fma(std::log(bar.high / bar.close), std::log(bar.high / bar.open),
                    std::log(bar.low / bar.close) * std::log(bar.low / bar.open));
}

// An annualised volatility in percent from a variance term per bar: the
// terms of the last n bars are summed (the sum recomputed exactly every n
// bars), `Estimator::variance(sum, n)` turns the sum into the per-bar
// variance, and the answer is √A · √variance · 100 for A bars a year. The
// window grows as bars arrive, so a window longer than any series costs
// nothing.
template <class Estimator>
class RangeEstimator {
  public:
    RangeEstimator(std::size_t n, std::size_t periods_per_year)
        : terms_(n, n), n_(double(n)), root_a_(std::sqrt(double(periods_per_year))) {}

    std::optional<double> step(const Candle& bar) {
        terms_.push(Estimator::term(bar));
        if (!terms_.full()) return std::nullopt;
        return root_a_ * std::sqrt(std::max(Estimator::variance(terms_.sum(), n_), 0.0)) * 100.0;
    }
    std::size_t warmup() const { return terms_.period(); }

  private:
    WindowSum terms_;
    double n_;
    double root_a_;
};

// These estimators refuse only a window or a year of zero bars.
inline std::optional<CoreError> check_nonzero(std::size_t period, std::size_t periods_per_year) {
    if (period == 0 || periods_per_year == 0) return CoreError::zero_period();
    return std::nullopt;
}

}  // namespace zentak::core::price_transforms
