// Mid-point of the highest and lowest of the last n values.
#include <algorithm>
#include <span>

#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/primitives/capped_deque.hpp"
#include "core/primitives/column_run.hpp"
#include "core/primitives/high_low_window.hpp"
#include "core/primitives/lanes.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::moving_averages {
namespace {

class MidPoint {
  public:
    explicit MidPoint(std::size_t n) : window_(n) {}

    std::optional<double> step(double x) {
        window_.push(x);
        if (!window_.full()) return std::nullopt;
        double hi = x;
        double lo = x;
        window_.for_each([&](double v) {
            hi = std::max(hi, v);
            lo = std::min(lo, v);
        });
        return midpoint(hi, lo);
    }
    std::size_t warmup() const { return window_.capacity(); }

    // step(x[i]) for every i; once the window holds only values of x, its
    // extremes come from the column, and the ring takes the last window at
    // the end.
    std::optional<std::size_t> run_closes(std::span<const double> x, double* out) {
        const std::size_t n = window_.capacity();
        std::optional<std::size_t> last;
        const std::size_t i = step_rows(x, n, out, last, [this](double v) { return step(v); });
        if (i == x.size()) return last;
        // As the scan of step finds them: the newest value when it is an
        // extreme, else the oldest one equal to the extreme (the two differ
        // for the zeros); a few rows at a time in lanes.
        column_window_extremes(
            x, n, i,
            [&](std::size_t row, std::size_t count, const double* top, const double* bottom) {
                std::size_t o = 0;
                for (; o + kLanes <= count; o += kLanes) {
                    store_lanes(out + row + o, answer(load_lanes(top + o), load_lanes(bottom + o),
                                                      load_lanes(x.data() + row + o)));
                }
                for (; o < count; ++o) out[row + o] = answer(top[o], bottom[o], x[row + o]);
            });
        for (std::size_t k = x.size() - n; k < x.size(); ++k) window_.push(x[k]);
        return x.size() - 1;
    }

  private:
    // The answer from the window's extremes and its newest value y, for one
    // window or lanes of them. y is never above the top, so it is the top
    // exactly when the top is not greater: one max instruction.
    template <class T>
    [[gnu::always_inline]] static T answer(T top, T bottom, T y) {
        return midpoint(top > y ? top : y, bottom < y ? bottom : y);
    }

    CappedDeque<double> window_;
};

}  // namespace

BuildResult make_midpoint(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<MidPoint>(period);
}

}  // namespace zentak::core::moving_averages
