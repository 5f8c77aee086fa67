#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace zentak::core {

// The sum of a run of doubles rounded once, from non-overlapping partial sums
// (Shewchuk's method): a run whose values sum to exactly zero gives 0, which
// a plain running sum need not. The partials are kept between uses, so after
// the first few sums no call allocates.
class ExactSum {
  public:
    template <class Window>
    double of(const Window& window) {
        partials_.clear();
        window.for_each([this](double x) { add(x); });
        return rounded();
    }

  private:
    void add(double x) {
        std::size_t kept = 0;
        for (double y : partials_) {
            if (std::fabs(x) < std::fabs(y)) std::swap(x, y);
            const double hi = x + y;
            const double lo = y - (hi - x);
            if (lo != 0.0) partials_[kept++] = lo;
            x = hi;
        }
        partials_.resize(kept);
        partials_.push_back(x);
    }

    // The partials added from the largest down, with the last rounding
    // corrected where it fell on a half-way case.
    double rounded() const {
        std::size_t n = partials_.size();
        if (n == 0) return 0.0;
        double hi = partials_[--n];
        double lo = 0.0;
        while (n > 0) {
            const double x = hi;
            const double y = partials_[--n];
            hi = x + y;
            lo = y - (hi - x);
            if (lo != 0.0) break;
        }
        if (n > 0 &&
            ((lo < 0.0 && partials_[n - 1] < 0.0) || (lo > 0.0 && partials_[n - 1] > 0.0))) {
            const double y = lo * 2.0;
            const double x = hi + y;
            if (y == x - hi) hi = x;
        }
        return hi;
    }

    std::vector<double> partials_;
};

}  // namespace zentak::core
