#pragma once

#include <cstddef>

#include "core/primitives/capped_deque.hpp"

namespace zentak::core {

// Rolling population moments of the last n values. The sums are kept around
// a shift K (first the first value, later the window mean) so that they stay
// small; every n updates K moves to the window mean and the sums are
// recomputed exactly.
class MomentWindow {
  public:
    explicit MomentWindow(std::size_t n) : window_(n), n_(double(n)) {}

    // Returns whether the window is full.
    bool update(double x);

    double variance() const {
        const double mean_shifted = s1_ / n_;
        const double v = s2_ / n_ - mean_shifted * mean_shifted;
        return v > 0.0 ? v : 0.0;
    }
    bool full() const { return window_.full(); }
    const CappedDeque<double>& window() const { return window_; }

    // The shift K and the sums Σ(x − K) and Σ(x − K)², for members whose
    // formula works on the shifted sums themselves.
    double shift() const { return shift_; }
    double shifted_sum() const { return s1_; }
    double shifted_sum_of_squares() const { return s2_; }

  private:
    void rebase();

    CappedDeque<double> window_;
    double n_;
    double shift_ = 0.0;
    bool has_shift_ = false;
    double s1_ = 0.0;
    double s2_ = 0.0;
    std::size_t since_rebase_ = 0;
};

// Rolling least-squares line through the last n values (n >= 2), abscissa 0
// for the oldest value and n - 1 for the newest, with the same shift and
// rebase scheme as MomentWindow.
class RegressionWindow {
  public:
    explicit RegressionWindow(std::size_t n);

    // Returns whether the window is full.
    bool update(double y);

    double slope() const { return (n_ * sxy_ - sx_ * sy_) / den_; }
    // The fitted value at abscissa 0, the oldest point.
    double intercept() const { return shift_ + (sy_ - sx_ * slope()) / n_; }
    double fitted_at(double abscissa) const { return intercept() + slope() * abscissa; }
    bool full() const { return window_.full(); }
    const CappedDeque<double>& window() const { return window_; }

  private:
    void rebase();

    CappedDeque<double> window_;
    double n_;
    double sx_;
    double den_;
    double shift_ = 0.0;
    bool has_shift_ = false;
    double sy_ = 0.0;
    double sxy_ = 0.0;
    double syy_ = 0.0;
    std::size_t since_rebase_ = 0;
};

}  // namespace zentak::core
