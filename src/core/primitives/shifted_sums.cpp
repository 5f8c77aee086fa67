#include "core/primitives/shifted_sums.hpp"

namespace zentak::core {
namespace {

// The mean of a window from a pass over it, as SinceRebase would give it.
double mean_of(const CappedDeque<double>& window) {
    SinceRebase values;
    window.for_each([&values](double v) { values.add(v); });
    return values.mean();
}

}  // namespace

double MomentWindow::window_mean() const {
    return mean_of(window_);
}

void MomentWindow::rebase(double shift) {
    shift_ = shift;
    s1_ = s2_ = s3_ = s4_ = scale_ = 0.0;
    window_.for_each([&](double v) {
        const double d = v - shift_;
        add(d, 1.0);
        scale_ = std::max(scale_, d * d);
    });
    since_rebase_.clear();
}

RegressionWindow::RegressionWindow(std::size_t n)
    : window_(n),
      n_(double(n)),
      residue_(n_),
      sx_((n_ - 1.0) * n_ * 0.5),
      den_(abscissa_spread(n_)) {}

double RegressionWindow::window_mean() const {
    return mean_of(window_);
}

void RegressionWindow::rebase(double shift) {
    shift_ = shift;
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
        scale = std::max(scale, d * d);
        i += 1.0;
    });
    sy_ = sy;
    sxy_ = sxy;
    syy_ = syy;
    scale_ = scale;
    since_rebase_.clear();
}

}  // namespace zentak::core
