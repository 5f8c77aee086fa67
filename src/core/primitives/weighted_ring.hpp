#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "core/primitives/column_run.hpp"
#include "core/primitives/growth.hpp"

namespace zentak::core {

// Linearly weighted moving average: weight 1 for the oldest value up to n for
// the newest. The weighted sum moves in O(1) per update; both sums are
// recomputed from the buffer after every 16 full turns of the ring.
class WeightedRing {
  public:
    explicit WeightedRing(std::size_t n)
        : n_(n), weight_n_(double(n)), denominator_((1.0 + weight_n_) * weight_n_ * 0.5) {}

    std::optional<double> update(double x) {
        if (values_.size() < n_) {
            reserve_one_more(values_, n_);
            values_.push_back(x);
            sum_ += x;
            if (values_.size() < n_) return std::nullopt;
            weighted_ = weighted_sum();
            return weighted_ / denominator_;
        }
        const double oldest = values_[head_];
        values_[head_] = x;
        weighted_ = weight_n_ * x + (weighted_ - sum_);
        sum_ = (sum_ - oldest) + x;
        if (++head_ == n_) {
            head_ = 0;
            if (++wraps_ == 16) {
                recompute();
                wraps_ = 0;
            }
        }
        return weighted_ / denominator_;
    }

    std::size_t period() const { return n_; }

    // update(x[i]) for every i, its answers in out (NaN for none); once the
    // ring holds only values of x, the window is read from x and the ring is
    // written once at the end. Answers the last row answered.
    std::optional<std::size_t> run(std::span<const double> x, double* out) {
        std::optional<std::size_t> last;
        const std::size_t i = step_rows(x, n_, out, last, [this](double v) { return update(v); });
        if (i == x.size()) return last;
        // The running figures in locals: out may alias nothing of ours then.
        const std::size_t n = n_;
        const double weight_n = weight_n_;
        const double denominator = denominator_;
        double weighted = weighted_;
        double sum = sum_;
        std::size_t head = head_;
        unsigned wraps = wraps_;
        for (std::size_t k = i; k < x.size(); ++k) {
            weighted = weight_n * x[k] + (weighted - sum);
            sum = (sum - x[k - n]) + x[k];
            if (++head == n) {
                head = 0;
                if (++wraps == 16) {
                    const double* window = x.data() + (k + 1 - n);
                    sum = plain_sum(window);
                    weighted = weighted_sum(window);
                    wraps = 0;
                }
            }
            out[k] = weighted / denominator;
        }
        weighted_ = weighted;
        sum_ = sum;
        head_ = head;
        wraps_ = wraps;
        // Slot (head_ + k) mod n holds the k-th oldest value, as after updates.
        const double* window = x.data() + (x.size() - n_);
        for (std::size_t k = 0; k < n_; ++k) values_[(head_ + k) % n_] = window[k];
        return x.size() - 1;
    }

  private:
    // The weighted sum of n values from the oldest; on the ring only while
    // head_ is 0, when slot 0 holds the oldest value.
    double weighted_sum(const double* window) const {
        double w = 0.0;
        for (std::size_t k = 0; k < n_; ++k) w += double(k + 1) * window[k];
        return w;
    }
    double weighted_sum() const { return weighted_sum(values_.data()); }
    double plain_sum(const double* window) const {
        double s = 0.0;
        for (std::size_t k = 0; k < n_; ++k) s += window[k];
        return s;
    }
    void recompute() {
        sum_ = plain_sum(values_.data());
        weighted_ = weighted_sum();
    }

    std::vector<double> values_;
    std::size_t n_;
    std::size_t head_ = 0;
    unsigned wraps_ = 0;
    double weight_n_;
    double denominator_;
    double sum_ = 0.0;
    double weighted_ = 0.0;
};

}  // namespace zentak::core
