/*
 * Rebuilds a window's shifted sums from scratch: the shift is chosen as the window mean,
 * deviations are re-summed from the oldest value, and the schedule restarts with their largest
 * square.
 */
#include "core/primitives/shifted_sums.hpp"

namespace zentak::core {

RunningMean mean_of(const CappedDeque<double>& window) {
    RunningMean values;
    window.for_each([&values](double v) { values.add(v); });
    return values;
}

// On schedule, since_ has taken in exactly the window's values, so its mean is the window mean
// without another pass.
double RebaseSchedule::shift(Due due, const CappedDeque<double>& window) const {
    return due == Due::on_schedule ? since_.mean() : mean_of(window).mean();
}

LineSums line_sums(const CappedDeque<double>& window, double shift) {
    LineSums sums;
    double i = 0.0;
    // i is the abscissa, 0 for the oldest value, matching RegressionWindow::update.
    window.for_each([&](double v) {
        const double d = v - shift;
        sums.sy += d;
        sums.sxy += i * d;
        sums.syy += d * d;
        sums.scale = std::max(sums.scale, d * d);
        i += 1.0;
    });
    return sums;
}

void MomentWindow::rebase(double shift) {
    shift_ = shift;
    s1_ = s2_ = s3_ = s4_ = 0.0;
    double scale = 0.0;
    window_.for_each([&](double v) {
        const double d = v - shift_;
        add(d, 1.0);
        scale = std::max(scale, d * d);
    });
    // The fresh scale becomes the yardstick for the next residue test.
    schedule_.restart(scale);
}

RegressionWindow::RegressionWindow(std::size_t n)
    : window_(n),
      n_(double(n)),
      schedule_(n_),
      sx_((n_ - 1.0) * n_ * 0.5),
      den_(abscissa_spread(n_)) {}

void RegressionWindow::rebase(double shift) {
    shift_ = shift;
    const LineSums sums = line_sums(window_, shift_);
    sy_ = sums.sy;
    sxy_ = sums.sxy;
    syy_ = sums.syy;
    schedule_.restart(sums.scale);
}

}  // namespace zentak::core
