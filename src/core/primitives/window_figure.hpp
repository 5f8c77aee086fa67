#pragma once

#include <cstddef>
#include <optional>
#include <utility>

#include "core/primitives/capped_deque.hpp"

namespace zentak::core {

// A member whose value is a figure of its whole window, recomputed on every
// update once the window holds n values: `figure(window)` answers it.
template <class Figure>
class WindowFigure {
  public:
    WindowFigure(std::size_t n, Figure figure) : window_(n), figure_(std::move(figure)) {}

    std::optional<double> step(double x) {
        window_.push(x);
        if (!window_.full()) return std::nullopt;
        return figure_(window_);
    }
    std::size_t warmup() const { return window_.capacity(); }

  private:
    CappedDeque<double> window_;
    Figure figure_;
};

}  // namespace zentak::core
