#include "core/primitives/shifted_sums.hpp"

namespace zentak::core {
namespace {

double window_mean(const CappedDeque<double>& window) {
    double sum = 0.0;
    window.for_each([&sum](double v) { sum += v; });
    return sum / double(window.size());
}

}  // namespace

bool MomentWindow::update(double x) {
    if (const auto oldest = window_.push(x)) {
        const double d = *oldest - shift_;
        s1_ -= d;
        s2_ -= d * d;
    }
    if (!has_shift_) {
        shift_ = x;
        has_shift_ = true;
    }
    const double d = x - shift_;
    s1_ += d;
    s2_ += d * d;
    if (++since_rebase_ >= window_.capacity()) rebase();
    return window_.full();
}

void MomentWindow::rebase() {
    shift_ = window_mean(window_);
    double s1 = 0.0;
    double s2 = 0.0;
    window_.for_each([&](double v) {
        const double d = v - shift_;
        s1 += d;
        s2 += d * d;
    });
    s1_ = s1;
    s2_ = s2;
    since_rebase_ = 0;
}

RegressionWindow::RegressionWindow(std::size_t n) : window_(n), n_(double(n)) {
    const double b = (n_ - 1.0) * n_;
    sx_ = b * 0.5;
    den_ = ((2.0 * n_ - 1.0) * b / 6.0) * n_ - (b * 0.5) * (b * 0.5);
}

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
    if (++since_rebase_ >= window_.capacity()) rebase();
    return window_.full();
}

void RegressionWindow::rebase() {
    shift_ = window_mean(window_);
    double sy = 0.0;
    double sxy = 0.0;
    double syy = 0.0;
    double i = 0.0;
    window_.for_each([&](double v) {
        const double d = v - shift_;
        sy += d;
        sxy += i * d;
        syy += d * d;
        i += 1.0;
    });
    sy_ = sy;
    sxy_ = sxy;
    syy_ = syy;
    since_rebase_ = 0;
}

}  // namespace zentak::core
