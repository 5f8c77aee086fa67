#pragma once

#include <cstddef>
#include <optional>
#include <vector>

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

  private:
    // Only called while head_ is 0, when slot 0 holds the oldest value.
    double weighted_sum() const {
        double w = 0.0;
        for (std::size_t k = 0; k < n_; ++k) w += double(k + 1) * values_[k];
        return w;
    }
    void recompute() {
        double s = 0.0;
        for (const double v : values_) s += v;
        sum_ = s;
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
