#include "core/primitives/shifted_sums.hpp"

#include <cfloat>
#include <cmath>

namespace zentak::core {
namespace {

// The window mean, sum/n; a window whose values are all equal has that value
// as its mean exactly.
double window_mean(const CappedDeque<double>& window) {
    const double first = window.front();
    bool equal = true;
    double sum = 0.0;
    window.for_each([&](double v) {
        sum += v;
        equal = equal && v == first;
    });
    return equal ? first : sum / double(window.size());
}

// How far below the largest squared deviation a variance may sink before it
// is taken for rounding residue: the sums of n values, each added and
// removed once between rebases, carry an error of a few n·ε of that size.
double residue_factor(std::size_t n) {
    return 8.0 * double(n) * DBL_EPSILON;
}

// Only a finite scale can say anything about rounding.
bool may_hold_residue(double scale) {
    return scale > 0.0 && scale <= DBL_MAX;
}

}  // namespace

MomentWindow::MomentWindow(std::size_t n, Powers powers)
    : window_(n), n_(double(n)), rounding_(residue_factor(n)), four_(powers == Powers::four) {}

void MomentWindow::add(double d, double sign) {
    const double d2 = d * d;
    s1_ += sign * d;
    s2_ += sign * d2;
    if (four_) {
        s3_ += sign * (d2 * d);
        s4_ += sign * (d2 * d2);
    }
}

bool MomentWindow::update(double x) {
    if (const auto oldest = window_.push(x)) add(*oldest - shift_, -1.0);
    if (!has_shift_) {
        shift_ = x;
        has_shift_ = true;
    }
    const double d = x - shift_;
    add(d, 1.0);
    if (d * d > scale_) scale_ = d * d;
    if (++since_rebase_ >= window_.capacity() || (window_.full() && variance_is_residue())) {
        rebase();
    }
    return window_.full();
}

bool MomentWindow::variance_is_residue() const {
    const double m1 = s1_ / n_;
    return may_hold_residue(scale_) && s2_ / n_ - m1 * m1 <= rounding_ * scale_;
}

double MomentWindow::sample_variance() const {
    const auto m = double(window_.size());
    const double m1 = s1_ / m;
    const double v = std::fma(m, -(m1 * m1), s2_) / (m - 1.0);
    return v > 0.0 ? v : 0.0;
}

bool MomentWindow::mean_near_zero() const {
    return std::fabs(mean()) <= rounding_ * (std::fabs(shift_) + std::sqrt(scale_));
}

void MomentWindow::rebase() {
    shift_ = window_mean(window_);
    s1_ = s2_ = s3_ = s4_ = scale_ = 0.0;
    window_.for_each([&](double v) {
        const double d = v - shift_;
        add(d, 1.0);
        if (d * d > scale_) scale_ = d * d;
    });
    since_rebase_ = 0;
}

RegressionWindow::RegressionWindow(std::size_t n)
    : window_(n),
      n_(double(n)),
      rounding_(residue_factor(n)),
      sx_((n_ - 1.0) * n_ * 0.5),
      den_(abscissa_spread(n_)) {}

bool RegressionWindow::update(double y) {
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
    if (d * d > scale_) scale_ = d * d;
    const bool residue = window_.full() && may_hold_residue(scale_) &&
                         syy_ - sy_ * sy_ / n_ <= rounding_ * n_ * scale_;
    if (++since_rebase_ >= window_.capacity() || residue) rebase();
    return window_.full();
}

void RegressionWindow::rebase() {
    shift_ = window_mean(window_);
    double sy = 0.0;
    double sxy = 0.0;
    double syy = 0.0;
    double scale = 0.0;
    double i = 0.0;
    window_.for_each([&](double v) {
        const double d = v - shift_;
        sy += d;
        sxy += i * d;
        syy += d * d;
        if (d * d > scale) scale = d * d;
        i += 1.0;
    });
    sy_ = sy;
    sxy_ = sxy;
    syy_ = syy;
    scale_ = scale;
    since_rebase_ = 0;
}

}  // namespace zentak::core
