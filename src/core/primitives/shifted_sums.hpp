#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/primitives/capped_deque.hpp"

namespace zentak::core {

// n·Σi² − (Σi)² over the abscissas 0 … n − 1, in the rounding every
// least-squares member shares.
inline double abscissa_spread(double n) {
    const double b = (n - 1.0) * n;
    return ((2.0 * n - 1.0) * b / 6.0) * n - (b * 0.5) * (b * 0.5);
}

// The values taken in since the last rebase: their sum from the oldest, and
// whether they are all equal. A rebase on schedule comes after exactly n of
// them, when they are the window, so the window mean needs no pass of its
// own; a window of equal values has that value as its mean exactly, which
// sum/n need not reproduce.
class SinceRebase {
  public:
    void add(double x) {
        if (count_ == 0) first_ = x;
        sum_ += x;
        equal_ &= x == first_;
        ++count_;
    }
    std::size_t count() const { return count_; }
    double mean() const { return equal_ ? first_ : sum_ / double(count_); }
    void clear() { *this = SinceRebase(); }

  private:
    double sum_ = 0.0;
    double first_ = 0.0;
    bool equal_ = true;
    std::size_t count_ = 0;
};

// How far below the largest squared deviation a variance may sink before it
// is taken for rounding residue: the sums of n values, each added and removed
// once between rebases, carry an error of a few n·ε of that size. Only a
// finite, non-zero scale says anything.
struct Residue {
    double factor;  // 8·n·ε
    double n2;      // factor·n²

    explicit Residue(double n) : factor(8.0 * n * DBL_EPSILON), n2(factor * n * n) {}
    // Whether n²·spread is within n² times the residue of `scale`.
    bool covers(double n2_spread, double scale) const {
        return scale > 0.0 && scale <= DBL_MAX && n2_spread <= n2 * scale;
    }
};

// Rolling population moments of the last n values. The sums are kept around
// a shift K (first the first value, later the window mean) so that they stay
// small; every n updates K moves to the window mean and the sums are
// recomputed exactly.
//
// Two additions to that schedule keep rounding residues from posing as data:
// a window whose values are all equal is rebased onto that value itself, so
// its sums are exactly zero; and a full window whose variance has fallen to
// within rounding of zero (measured against the largest squared deviation
// the sums took in since their last rebase) is rebased at once rather than
// at its turn.
class MomentWindow {
  public:
    // Which power sums the window keeps: Σd and Σd² always, Σd³ and Σd⁴ too
    // for the shape statistics.
    enum class Powers : std::uint8_t { two, four };

    explicit MomentWindow(std::size_t n, Powers powers = Powers::two)
        : window_(n), n_(double(n)), residue_(n_), four_(powers == Powers::four) {}

    // Returns whether the window is full.
    bool update(double x) {
        if (const auto oldest = window_.push(x)) add(*oldest - shift_, -1.0);
        if (!has_shift_) {
            shift_ = x;
            has_shift_ = true;
        }
        const double d = x - shift_;
        add(d, 1.0);
        scale_ = std::max(scale_, d * d);
        since_rebase_.add(x);
        if (since_rebase_.count() >= window_.capacity()) {
            rebase(since_rebase_.mean());
        } else if (window_.full() && residue_.covers(n_ * s2_ - s1_ * s1_, scale_)) {
            rebase(window_mean());
        }
        return window_.full();
    }

    double variance() const {
        const double mean_shifted = s1_ / n_;
        const double v = s2_ / n_ - mean_shifted * mean_shifted;
        return v > 0.0 ? v : 0.0;
    }
    // (s2 − m·(s1/m)²)/(m − 1) over the m values held (m >= 2), clamped at 0.
    double sample_variance() const {
        const auto m = double(window_.size());
        const double m1 = s1_ / m;
        const double v = std::fma(m, -(m1 * m1), s2_) / (m - 1.0);
        return v > 0.0 ? v : 0.0;
    }
    // K + s1/n, for a full window.
    double mean() const { return shift_ + s1_ / n_; }
    // Whether `mean()` is small enough to be a rounding residue of zero.
    // That is |mean| <= factor·(|K| + √scale), tested without the root.
    bool mean_near_zero() const {
        const double beyond = std::fabs(mean()) - residue_.factor * std::fabs(shift_);
        return beyond <= 0.0 || beyond * beyond <= residue_.factor * residue_.factor * scale_;
    }

    // The moments about the shift, Σd^k/n, of a full window kept with
    // Powers::four.
    struct Raw {
        double m1, m2, m3, m4;
    };
    Raw raw() const { return {s1_ / n_, s2_ / n_, s3_ / n_, s4_ / n_}; }

    bool full() const { return window_.full(); }
    const CappedDeque<double>& window() const { return window_; }

  private:
    void add(double d, double sign) {
        const double d2 = d * d;
        s1_ += sign * d;
        s2_ += sign * d2;
        if (four_) {
            s3_ += sign * (d2 * d);
            s4_ += sign * (d2 * d2);
        }
    }
    double window_mean() const;
    void rebase(double shift);

    CappedDeque<double> window_;
    double n_;
    Residue residue_;
    bool four_;
    double shift_ = 0.0;
    bool has_shift_ = false;
    double s1_ = 0.0;
    double s2_ = 0.0;
    double s3_ = 0.0;
    double s4_ = 0.0;
    double scale_ = 0.0;  // the largest d² taken in since the last rebase
    SinceRebase since_rebase_;
};

// Rolling least-squares line through the last n values (n >= 2), abscissa 0
// for the oldest value and n - 1 for the newest, with the same shift and
// rebase scheme as MomentWindow, including its two additions.
class RegressionWindow {
  public:
    explicit RegressionWindow(std::size_t n);

    // Returns whether the window is full.
    bool update(double y) {
        const bool was_full = window_.full();
        if (was_full) {
            const double d0 = window_.front() - shift_;
            sxy_ = sxy_ - sy_ + d0;
            sy_ = sy_ - d0;
            syy_ = syy_ - d0 * d0;
        }
        // The new value's abscissa: the number of values held once the oldest is gone.
        const auto j = double(was_full ? window_.size() - 1 : window_.size());
        window_.push(y);
        if (!has_shift_) {
            shift_ = y;
            has_shift_ = true;
        }
        const double d = y - shift_;
        sy_ += d;
        sxy_ += j * d;
        syy_ += d * d;
        scale_ = std::max(scale_, d * d);
        since_rebase_.add(y);
        if (since_rebase_.count() >= window_.capacity()) {
            rebase(since_rebase_.mean());
        } else if (window_.full() && residue_.covers(n_ * syy_ - sy_ * sy_, scale_)) {
            rebase(window_mean());
        }
        return window_.full();
    }

    double slope() const { return (n_ * sxy_ - sx_ * sy_) / den_; }
    // The fitted value at abscissa 0, the oldest point.
    double intercept() const { return shift_ + (sy_ - sx_ * slope()) / n_; }
    double fitted_at(double abscissa) const { return intercept() + slope() * abscissa; }
    // Σd² − (Σd)²/n, clamped at 0.
    double centred_syy() const {
        const double syy = syy_ - sy_ * sy_ / n_;
        return syy > 0.0 ? syy : 0.0;
    }
    // n·Σi² − (Σi)².
    double denominator() const { return den_; }
    bool full() const { return window_.full(); }
    const CappedDeque<double>& window() const { return window_; }

  private:
    double window_mean() const;
    void rebase(double shift);

    CappedDeque<double> window_;
    double n_;
    Residue residue_;
    double sx_;
    double den_;
    double shift_ = 0.0;
    bool has_shift_ = false;
    double sy_ = 0.0;
    double sxy_ = 0.0;
    double syy_ = 0.0;
    double scale_ = 0.0;
    SinceRebase since_rebase_;
};

}  // namespace zentak::core
