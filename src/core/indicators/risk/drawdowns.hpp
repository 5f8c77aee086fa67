#pragma once

#include <algorithm>
#include <cstddef>

#include "core/primitives/capped_deque.hpp"

namespace zentak::core::risk {

// Visits the equity curve of a window of returns, oldest first: the equity
// starts at 1.0 before the oldest return and is multiplied by (1 + r) for
// each; visit(r, equity).
template <class Visit>
void for_each_equity(const CappedDeque<double>& returns, Visit&& visit) {
    double equity = 1.0;
    returns.for_each([&](double r) {
        equity *= 1.0 + r;
        visit(r, equity);
    });
}

// Visits a window of levels oldest first with the running peak of the levels
// so far, the current one included: visit(peak, x).
template <class Visit>
void for_each_under_peak(const CappedDeque<double>& levels, Visit&& visit) {
    double peak = levels.front();
    levels.for_each([&](double x) {
        if (x > peak) peak = x;
        visit(peak, x);
    });
}

// The largest fall of a series of levels below their running peak, as a
// fraction of the peak; peaks that are not positive count for nothing. Under
// one peak the fall (peak − x)/peak is largest at the lowest level, rounding
// included (both steps are monotone in x), so one division per peak gives the
// same maximum as one per level.
class LargestDrawdown {
  public:
    explicit LargestDrawdown(double first_peak) : peak_(first_peak), low_(first_peak) {}

    void add(double x) {
        if (x > peak_) {
            close();
            peak_ = x;
            low_ = x;
        } else {
            low_ = std::min(low_, x);
        }
    }
    double value() {
        close();
        return largest_;
    }

  private:
    void close() {
        if (!(peak_ > 0.0)) return;
        const double dd = (peak_ - low_) / peak_;
        if (dd > largest_) largest_ = dd;
    }

    double peak_;
    double low_;
    double largest_ = 0.0;
};

// Drawdown episodes of a series of levels. The peak is the highest level so
// far; an episode starts at the first level below it and ends when a level
// reaches or exceeds it again. Its depth is (peak − lowest level)/peak,
// counted only when the peak is positive.
class Episodes {
  public:
    explicit Episodes(double first_peak) : peak_(first_peak) {}

    void add(double x) {
        if (x >= peak_) {
            if (open_) close();
            peak_ = x;
        } else if (!open_) {
            open_ = true;
            trough_ = x;
        } else if (x < trough_) {
            trough_ = x;
        }
    }
    // Counts the episode still open at the newest level.
    void finish() {
        if (open_) close();
    }

    std::size_t count() const { return count_; }
    double depth_sum() const { return depth_sum_; }
    double depth_square_sum() const { return depth_square_sum_; }

  private:
    void close() {
        open_ = false;
        if (!(peak_ > 0.0)) return;
        const double depth = (peak_ - trough_) / peak_;
        ++count_;
        depth_sum_ += depth;
        depth_square_sum_ += depth * depth;
    }

    double peak_;
    double trough_ = 0.0;
    bool open_ = false;
    std::size_t count_ = 0;
    double depth_sum_ = 0.0;
    double depth_square_sum_ = 0.0;
};

// The mean of a window of returns (summed oldest first) and the drawdown
// episodes of the equity compounded from them, the peak starting at 1.0.
struct ReturnEpisodes {
    double mean = 0.0;
    Episodes episodes{1.0};

    explicit ReturnEpisodes(const CappedDeque<double>& returns) {
        double sum = 0.0;
        for_each_equity(returns, [&](double r, double equity) {
            sum += r;
            episodes.add(equity);
        });
        episodes.finish();
        mean = sum / double(returns.size());
    }
};

}  // namespace zentak::core::risk
