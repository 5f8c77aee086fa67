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

// The mean of a run of values taken in one by one: their sum from the first,
// divided by their count, except that a run of equal values has that value as
// its mean exactly (which sum/n need not reproduce, and deviations from a
// mean one rounding off would be one residue repeated).
class RunningMean {
  public:
    void add(double x) {
        if (count_ == 0) first_ = x;
        sum_ += x;
        equal_ &= x == first_;
        ++count_;
    }
    std::size_t count() const { return count_; }
    bool equal() const { return equal_; }
    double mean() const { return equal_ ? first_ : sum_ / double(count_); }
    void clear() { *this = RunningMean(); }

  private:
    double sum_ = 0.0;
    double first_ = 0.0;
    bool equal_ = true;
    std::size_t count_ = 0;
};

// The running mean of a whole window, oldest first.
RunningMean mean_of(const CappedDeque<double>& window);

// When a window's shifted sums are taken afresh: every n updates, when the
// values taken in since the last time are exactly the window (so their
// running mean is the window mean, without a pass of its own); and at once
// when the spread the sums report has fallen to within rounding of zero. The
// rounding is measured against the largest squared deviation taken in since
// the sums were last fresh: sums of n values, each added and removed once
// between rebases, carry an error of a few n·ε of that size. Only a finite,
// non-zero scale says anything.
class RebaseSchedule {
  public:
    explicit RebaseSchedule(double n) : factor_(8.0 * n * DBL_EPSILON), n2_(factor_ * n * n) {}

    enum class Due : std::uint8_t { no, on_schedule, residue };

    // Takes in the newest value x of the window and its deviation d from the
    // shift; `n2_spread` is n² times the spread the sums now report (for the
    // moments n²·variance).
    Due take(double x, double d, const CappedDeque<double>& window, double n2_spread) {
        scale_ = std::max(scale_, d * d);
        since_.add(x);
        if (since_.count() >= window.capacity()) return Due::on_schedule;
        if (window.full() && scale_ > 0.0 && scale_ <= DBL_MAX && n2_spread <= n2_ * scale_) {
            return Due::residue;
        }
        return Due::no;
    }
    // The new shift: the mean of the window.
    double shift(Due due, const CappedDeque<double>& window) const;
    // After a rebase, with the largest squared deviation of the fresh sums.
    void restart(double scale) {
        scale_ = scale;
        since_.clear();
    }

    double factor() const { return factor_; }
    double scale() const { return scale_; }

  private:
    double factor_;  // 8·n·ε
    double n2_;      // factor·n²
    double scale_ = 0.0;
    RunningMean since_;
};

// Σd, Σi·d and Σd² with d = v − shift over a window (i = 0 for the oldest),
// summed from the oldest, and the largest d².
struct LineSums {
    double sy = 0.0;
    double sxy = 0.0;
    double syy = 0.0;
    double scale = 0.0;
};
LineSums line_sums(const CappedDeque<double>& window, double shift);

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
        : window_(n), n_(double(n)), schedule_(n_), four_(powers == Powers::four) {}

    // Returns whether the window is full.
    bool update(double x) {
        if (const auto oldest = window_.push(x)) add(*oldest - shift_, -1.0);
        if (!has_shift_) {
            shift_ = x;
            has_shift_ = true;
        }
        const double d = x - shift_;
        add(d, 1.0);
        const auto due = schedule_.take(x, d, window_, n_ * s2_ - s1_ * s1_);
        if (due != RebaseSchedule::Due::no) rebase(schedule_.shift(due, window_));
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
        const double f = schedule_.factor();
        const double beyond = std::fabs(mean()) - f * std::fabs(shift_);
        return beyond <= 0.0 || beyond * beyond <= f * f * schedule_.scale();
    }

    // The moments about the shift, Σd^k/n, of a full window kept with
    // Powers::four.
    struct Raw {
        double m1, m2, m3, m4;
    };
    Raw raw() const { return {s1_ / n_, s2_ / n_, s3_ / n_, s4_ / n_}; }

    bool full() const { return window_.full(); }
    const CappedDeque<double>& window() const { return window_; }

    // The shift K and the sums Σ(x − K) and Σ(x − K)², for members whose
    // formula works on the shifted sums themselves.
    double shift() const { return shift_; }
    double shifted_sum() const { return s1_; }
    double shifted_sum_of_squares() const { return s2_; }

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
    void rebase(double shift);

    CappedDeque<double> window_;
    double n_;
    RebaseSchedule schedule_;
    bool four_;
    double shift_ = 0.0;
    bool has_shift_ = false;
    double s1_ = 0.0;
    double s2_ = 0.0;
    double s3_ = 0.0;
    double s4_ = 0.0;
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
        const auto due = schedule_.take(y, d, window_, n_ * syy_ - sy_ * sy_);
        if (due != RebaseSchedule::Due::no) rebase(schedule_.shift(due, window_));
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
    void rebase(double shift);

    CappedDeque<double> window_;
    double n_;
    RebaseSchedule schedule_;
    double sx_;
    double den_;
    double shift_ = 0.0;
    bool has_shift_ = false;
    double sy_ = 0.0;
    double sxy_ = 0.0;
    double syy_ = 0.0;
};

}  // namespace zentak::core
