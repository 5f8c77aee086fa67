#pragma once

#include <cmath>
#include <cstddef>
#include <optional>

namespace zentak::core {

// The arithmetic mean of the first n inputs, answered on the n-th input.
class SeedMean {
  public:
    std::optional<double> add(double x, std::size_t n) {
        sum_ += x;
        if (++count_ < n) return std::nullopt;
        return sum_ / double(n);
    }

  private:
    double sum_ = 0.0;
    std::size_t count_ = 0;
};

// A smoother seeded with the mean of its first n inputs (its first value, on
// the n-th input); afterwards each input moves the value by `Rule`.
template <class Rule>
class SeededSmoother {
  public:
    explicit SeededSmoother(std::size_t n) : rule_(n), period_(n) {}

    std::optional<double> update(double x) {
        if (seeded_) {
            value_ = rule_(x, value_);
            return value_;
        }
        const auto seed = seed_.add(x, period_);
        if (!seed) return std::nullopt;
        value_ = *seed;
        seeded_ = true;
        return value_;
    }

    bool seeded() const { return seeded_; }
    double value() const { return value_; }
    std::size_t period() const { return period_; }
    const Rule& rule() const { return rule_; }
    // A seeded smoother continues from `value`, the result of updates that
    // a caller ran outside it with rule().
    void resume(double value) { value_ = value; }

  private:
    Rule rule_;
    std::size_t period_;
    SeedMean seed_;
    double value_ = 0.0;
    bool seeded_ = false;
};

// alpha = 2/(n + 1); value ← alpha·x + (1 − alpha)·value with one rounding for
// the final multiply-add.
struct ExponentialRule {
    double alpha;
    double one_minus_alpha;

    explicit ExponentialRule(std::size_t n)
        : alpha(2.0 / (double(n) + 1.0)), one_minus_alpha(1.0 - alpha) {}
    double operator()(double x, double value) const {
        return std::fma(alpha, x, one_minus_alpha * value);
    }
};

// Wilder's smoothing: (x + (n − 1)·value)/n.
struct WilderRule {
    double n;
    double n_minus_one;

    explicit WilderRule(std::size_t period) : n(double(period)), n_minus_one(double(period - 1)) {}
    double operator()(double x, double value) const { return (x + n_minus_one * value) / n; }
};

using Ema = SeededSmoother<ExponentialRule>;
using WilderSmoother = SeededSmoother<WilderRule>;

// The mid-point of two extremes that never overflows: halves first when either
// is beyond half the largest double. For one pair or for lanes of pairs.
template <class T>
inline T midpoint(T hi, T lo) {
    constexpr double half_max = 8.988465674311579e307;
    // |v| <= half_max, written so that lanes compare too; NaN fails it.
    const auto within = [](T v) { return v <= half_max && v >= -half_max; };
    return within(hi) && within(lo) ? (hi + lo) * 0.5 : lo * 0.5 + hi * 0.5;
}

}  // namespace zentak::core
