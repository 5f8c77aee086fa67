#pragma once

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

// Rolling population moments of the last n values. The sums are kept around
// a shift K (first the first value, later the window mean) so that they stay
// small; every n updates K moves to the window mean and the sums are
// recomputed exactly.
//
// Two additions to that schedule keep rounding residues from posing as data:
// a window whose values are all equal is rebased onto that value itself (its
// mean, which sum/n need not reproduce), so its sums are exactly zero; and a
// full window whose variance has fallen to within rounding of zero (measured
// against the largest squared deviation the sums took in since their last
// rebase) is rebased at once rather than at its turn.
class MomentWindow {
  public:
    // Which power sums the window keeps: Σd and Σd² always, Σd³ and Σd⁴ too
    // for the shape statistics.
    enum class Powers : std::uint8_t { two, four };

    explicit MomentWindow(std::size_t n, Powers powers = Powers::two);

    // Returns whether the window is full.
    bool update(double x);

    double variance() const {
        const double mean_shifted = s1_ / n_;
        const double v = s2_ / n_ - mean_shifted * mean_shifted;
        return v > 0.0 ? v : 0.0;
    }
    // (s2 − m·(s1/m)²)/(m − 1) over the m values held (m >= 2), clamped at 0.
    double sample_variance() const;
    // K + s1/n, for a full window.
    double mean() const { return shift_ + s1_ / n_; }
    // Whether `mean()` is small enough to be a rounding residue of zero.
    bool mean_near_zero() const;

    // The moments about the shift, Σd^k/n, of a full window kept with
    // Powers::four.
    struct Raw {
        double m1, m2, m3, m4;
    };
    Raw raw() const { return {s1_ / n_, s2_ / n_, s3_ / n_, s4_ / n_}; }

    bool full() const { return window_.full(); }
    const CappedDeque<double>& window() const { return window_; }

  private:
    void add(double d, double sign);
    void rebase();
    bool variance_is_residue() const;

    CappedDeque<double> window_;
    double n_;
    double rounding_;  // the relative size of a residue, 8·n·ε
    bool four_;
    double shift_ = 0.0;
    bool has_shift_ = false;
    double s1_ = 0.0;
    double s2_ = 0.0;
    double s3_ = 0.0;
    double s4_ = 0.0;
    double scale_ = 0.0;  // the largest d² taken in since the last rebase
    std::size_t since_rebase_ = 0;
};

// Rolling least-squares line through the last n values (n >= 2), abscissa 0
// for the oldest value and n - 1 for the newest, with the same shift and
// rebase scheme as MomentWindow, including its two additions.
class RegressionWindow {
  public:
    explicit RegressionWindow(std::size_t n);

    // Returns whether the window is full.
    bool update(double y);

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
    void rebase();

    CappedDeque<double> window_;
    double n_;
    double rounding_;
    double sx_;
    double den_;
    double shift_ = 0.0;
    bool has_shift_ = false;
    double sy_ = 0.0;
    double sxy_ = 0.0;
    double syy_ = 0.0;
    double scale_ = 0.0;
    std::size_t since_rebase_ = 0;
};

}  // namespace zentak::core
