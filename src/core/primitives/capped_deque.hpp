#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/primitives/growth.hpp"

namespace zentak::core {

// The last `capacity` values in arrival order. Storage grows with the values
// seen; once full it is a ring whose `head_` slot holds the oldest value.
// Until then nothing is evicted, so the values lie in order from slot 0.
template <class T>
class CappedDeque {
  public:
    explicit CappedDeque(std::size_t capacity) : capacity_(capacity) {}

    // Appends x; when the window was full the oldest value is dropped first
    // and returned.
    std::optional<T> push(const T& x) {
        if (values_.size() < capacity_) {
            reserve_one_more(values_, capacity_);
            values_.push_back(x);
            return std::nullopt;
        }
        T oldest = values_[head_];
        values_[head_] = x;
        if (++head_ == capacity_) head_ = 0;
        return oldest;
    }

    std::size_t size() const { return values_.size(); }
    std::size_t capacity() const { return capacity_; }
    bool full() const { return values_.size() == capacity_; }

    // i = 0 is the oldest value.
    const T& operator[](std::size_t i) const {
        const std::size_t slot = head_ + i;
        return values_[slot < capacity_ ? slot : slot - capacity_];
    }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[values_.size() - 1]; }

    // Visits the values from oldest to newest.
    template <class F>
    void for_each(F&& visit) const {
        for (std::size_t i = head_; i < values_.size(); ++i) visit(values_[i]);
        for (std::size_t i = 0; i < head_; ++i) visit(values_[i]);
    }

  private:
    std::vector<T> values_;
    std::size_t head_ = 0;
    std::size_t capacity_;
};

}  // namespace zentak::core

namespace zentak::core {

// Σ weights[i]·window[i] from the oldest value (i = 0) to the newest, for a
// full window and one weight per slot.
inline double weighted_sum(const CappedDeque<double>& window, const std::vector<double>& weights) {
    double sum = 0.0;
    std::size_t i = 0;
    window.for_each([&](double v) { sum += weights[i++] * v; });
    return sum;
}

}  // namespace zentak::core
