#pragma once

#include <cstddef>
#include <optional>
#include <utility>

#include "core/member.hpp"
#include "core/primitives/sorted_window.hpp"

namespace zentak::core::statistics {

// A member that reads one figure off a sorted window of the last n values
// once it is full: `Figure` turns the window and the newest value into the
// answer.
template <class Figure>
class SortedMember {
  public:
    SortedMember(std::size_t n, Figure figure) : window_(n), n_(n), figure_(figure) {}

    std::optional<double> step(double x) {
        window_.update(x);
        if (!window_.full()) return std::nullopt;
        return figure_(window_, x);
    }
    std::size_t warmup() const { return n_; }

  private:
    SortedWindow window_;
    std::size_t n_;
    Figure figure_;
};

template <class Figure>
BuildResult make_sorted_member(std::size_t n, Figure figure = {}) {
    if (const auto error = check_period(n)) return std::unexpected(*error);
    return make_scalar<SortedMember<Figure>>(n, figure);
}

}  // namespace zentak::core::statistics
