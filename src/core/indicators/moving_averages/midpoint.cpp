// Mid-point of the highest and lowest of the last n values.
#include <algorithm>
#include <bit>
#include <span>
#include <vector>

#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/primitives/capped_deque.hpp"
#include "core/primitives/column_run.hpp"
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
    // extremes come from monotonic queues of row numbers instead of a scan,
    // and the ring takes the last window at the end.
    std::optional<std::size_t> run_closes(std::span<const double> x, double* out) {
        const std::size_t n = window_.capacity();
        RowQueue highs(n);
        RowQueue lows(n);
        std::optional<std::size_t> last;
        std::size_t i = step_rows(x, n, out, last, [this](double v) { return step(v); });
        if (i == x.size()) return last;
        const double* v = x.data();
        // Equal values stay queued, so a front is the oldest of its extreme.
        const auto enter = [&](std::size_t k) {
            while (!highs.empty() && v[highs.back()] < v[k]) highs.pop_back();
            highs.push_back(k);
            while (!lows.empty() && v[lows.back()] > v[k]) lows.pop_back();
            lows.push_back(k);
        };
        for (std::size_t k = i + 1 - n; k < i; ++k) enter(k);
        for (; i < x.size(); ++i) {
            enter(i);
            if (highs.front() + n <= i) highs.pop_front();
            if (lows.front() + n <= i) lows.pop_front();
            // As the scan of step finds them: the newest value when it is an
            // extreme, else the oldest one equal to the extreme (the two
            // differ for the zeros).
            const double top = v[highs.front()];
            const double bottom = v[lows.front()];
            out[i] = midpoint(v[i] == top ? v[i] : top, v[i] == bottom ? v[i] : bottom);
        }
        for (std::size_t k = x.size() - n; k < x.size(); ++k) window_.push(x[k]);
        return x.size() - 1;
    }

  private:
    // Row numbers in a ring of at most n + 1 entries.
    class RowQueue {
      public:
        explicit RowQueue(std::size_t n) : rows_(std::bit_ceil(n + 1)), mask_(rows_.size() - 1) {}
        bool empty() const { return head_ == tail_; }
        std::size_t front() const { return rows_[head_ & mask_]; }
        std::size_t back() const { return rows_[(tail_ - 1) & mask_]; }
        void pop_front() { ++head_; }
        void pop_back() { --tail_; }
        void push_back(std::size_t row) { rows_[tail_++ & mask_] = row; }

      private:
        std::vector<std::size_t> rows_;
        std::size_t mask_;
        std::size_t head_ = 0;
        std::size_t tail_ = 0;
    };

    CappedDeque<double> window_;
};

}  // namespace

BuildResult make_midpoint(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<MidPoint>(period);
}

}  // namespace zentak::core::moving_averages
