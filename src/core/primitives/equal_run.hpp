#pragma once

#include <cstddef>

namespace zentak::core {

// The length of the run of equal values that ends with the newest one,
// counted up to n: it reaches n exactly when the last n values are all equal.
// Running sums cannot tell a constant window from one with a tiny spread
// once other values have left it; this can.
class EqualRun {
  public:
    explicit EqualRun(std::size_t n) : n_(n) {}

    void update(double x) {
        if (length_ > 0 && x == last_) {
            if (length_ < n_) ++length_;
        } else {
            length_ = 1;
        }
        last_ = x;
    }

    bool constant() const { return length_ == n_; }

  private:
    std::size_t n_;
    std::size_t length_ = 0;
    double last_ = 0.0;
};

}  // namespace zentak::core
