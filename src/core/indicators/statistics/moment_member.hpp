#pragma once

#include <cstddef>
#include <optional>

#include "core/primitives/shifted_sums.hpp"

namespace zentak::core::statistics {

// A member that reads one figure off a moment window of the last n values
// once the window is full: `Figure` turns the window (and the newest value)
// into the answer, and says which power sums it needs.
template <class Figure>
class MomentMember {
  public:
    explicit MomentMember(std::size_t n, Figure figure = {})
        : window_(n, Figure::powers), figure_(figure) {}

    std::optional<double> step(double x) {
        if (!window_.update(x)) return std::nullopt;
        return figure_(window_, x);
    }
    std::size_t warmup() const { return window_.window().capacity(); }

  private:
    MomentWindow window_;
    Figure figure_;
};

// A member that reads one figure off a regression window of the last n
// values once it is full.
template <class Figure>
class RegressionMember {
  public:
    explicit RegressionMember(std::size_t n) : window_(n) {}

    std::optional<double> step(double y) {
        if (!window_.update(y)) return std::nullopt;
        return Figure{}(window_);
    }
    std::size_t warmup() const { return window_.window().capacity(); }

  private:
    RegressionWindow window_;
};

}  // namespace zentak::core::statistics

#include <string_view>

#include "core/member.hpp"

namespace zentak::core::statistics {

// Builds a moment member after the common period checks; a member with a
// minimum above 1 names it and its text.
template <class Figure, class... Args>
BuildResult make_moment_member(std::size_t n, Args&&... args) {
    if (const auto error = check_period(n)) return std::unexpected(*error);
    return make_scalar<MomentMember<Figure>>(n, Figure{std::forward<Args>(args)...});
}

template <class Figure>
BuildResult make_moment_member_at_least(std::size_t n, std::size_t minimum,
                                        std::string_view below_minimum) {
    if (const auto error = check_period_at_least(n, minimum, below_minimum)) {
        return std::unexpected(*error);
    }
    return make_scalar<MomentMember<Figure>>(n);
}

template <class Figure>
BuildResult make_regression_member(std::size_t n, std::string_view below_two) {
    if (const auto error = check_period_at_least(n, 2, below_two)) return std::unexpected(*error);
    return make_scalar<RegressionMember<Figure>>(n);
}

}  // namespace zentak::core::statistics
