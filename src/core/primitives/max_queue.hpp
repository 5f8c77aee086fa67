#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zentak::core {

// Maximum of the last n inputs in amortised O(1): (input number, value) pairs
// whose values decrease strictly from front to back. The pairs live in a ring
// that grows (re-laid from slot 0) up to n entries as they are needed. A failed update
// (std::bad_alloc) leaves the queue exactly as it was.
class MaxQueue {
  public:
    explicit MaxQueue(std::size_t n) : n_(n) {}

    // Takes the next input and answers the maximum of the last n inputs.
    double update(double x) {
        // Growing first keeps a failed allocation from leaving the queue half updated. Once the
        // ring holds n entries it never needs to: the expired front makes room.
        if (size_ == ring_.size() && ring_.size() < n_) grow();
        ++count_;
        // Dropping the expired front first keeps the queue within n entries.
        while (size_ > 0 && front().number + n_ <= count_) pop_front();
        while (size_ > 0 && x >= at(size_ - 1).value) --size_;
        push_back({count_, x});
        return front().value;
    }

  private:
    struct Entry {
        std::uint64_t number;
        double value;
    };

    const Entry& front() const { return ring_[head_]; }
    const Entry& at(std::size_t i) const {
        const std::size_t slot = head_ + i;
        return ring_[slot < ring_.size() ? slot : slot - ring_.size()];
    }
    void pop_front() {
        if (++head_ == ring_.size()) head_ = 0;
        --size_;
    }
    void push_back(Entry e) {
        const std::size_t slot = head_ + size_;
        ring_[slot < ring_.size() ? slot : slot - ring_.size()] = e;
        ++size_;
    }
    void grow() {
        std::size_t capacity = ring_.size() < 8 ? 8 : ring_.size() * 2;
        if (capacity > n_) capacity = n_;
        std::vector<Entry> larger(capacity);
        for (std::size_t i = 0; i < size_; ++i) larger[i] = at(i);
        ring_.swap(larger);
        head_ = 0;
    }

    std::vector<Entry> ring_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
    std::size_t n_;
    std::uint64_t count_ = 0;
};

}  // namespace zentak::core
