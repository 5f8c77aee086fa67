#pragma once

// The shared update rules, written once: each adapter filters the input the
// way its kind of member needs, then hands the member only what it may use.
// Members are plain classes with `step(...)` and `warmup()`, so they compose
// by value without virtual calls.

#include <cmath>
#include <expected>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "core/candle.hpp"
#include "core/error.hpp"
#include "core/indicator.hpp"

namespace zentak::core {

using BuildResult = std::expected<std::unique_ptr<Indicator>, CoreError>;

// Whether this processor has fused multiply-add instructions.
inline bool has_fma() {
    static const bool fma = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("fma") != 0;
    }();
    return fma;
}

// One step of a one-series member per close, NaN where it answers nothing;
// a non-finite close never reaches the member. The member comes in and goes
// out by value: writes to `out` cannot touch it, so its running state stays
// in registers across the loop.
template <class Member>
inline Member step_closes(Member member, std::span<const double> closes, std::span<double> out) {
    for (std::size_t i = 0; i < closes.size(); ++i) {
        const double x = closes[i];
        const auto value = std::isfinite(x) ? member.step(x) : std::nullopt;
        out[i] = value ? *value : std::numeric_limits<double>::quiet_NaN();
    }
    return member;
}

// The same loop built for processors with fused multiply-add: where a
// member's formula says fma, it is one instruction here instead of a library
// call. The result is the same exactly rounded value.
template <class Member>
__attribute__((target("fma"))) Member step_closes_fma(Member member, std::span<const double> closes,
                                                      std::span<double> out) {
    return step_closes(std::move(member), closes, out);
}

// A member of one series: reads the close; a non-finite close is answered with
// nothing and never reaches the member.
template <class Member>
class ScalarIndicator final : public Indicator {
  public:
    template <class... Args>
    explicit ScalarIndicator(Args&&... args) : member_(std::forward<Args>(args)...) {}

    std::optional<double> update(const IndicatorInput& input) override {
        return step(input.bar.close);
    }
    OutputList outputs() const override { return {}; }
    std::size_t warmup_period() const override { return member_.warmup(); }

    void update_closes(std::span<const double> closes, std::span<double> out) override {
        // Moved, so the member's buffers are not copied.
        member_ = has_fma() ? step_closes_fma(std::move(member_), closes, out)
                            : step_closes(std::move(member_), closes, out);
    }

  private:
    std::optional<double> step(double x) {
        if (!std::isfinite(x)) return std::nullopt;
        return member_.step(x);
    }

    Member member_;
};

// A member that reads the close together with the reference series; it is
// answered with nothing unless both are present and finite.
template <class Member>
class ReferenceIndicator final : public Indicator {
  public:
    template <class... Args>
    explicit ReferenceIndicator(Args&&... args) : member_(std::forward<Args>(args)...) {}

    std::optional<double> update(const IndicatorInput& input) override {
        const double x = input.bar.close;
        if (!input.reference || !std::isfinite(x) || !std::isfinite(*input.reference)) {
            return std::nullopt;
        }
        return member_.step(x, *input.reference);
    }
    OutputList outputs() const override { return {}; }
    std::size_t warmup_period() const override { return member_.warmup(); }

  private:
    Member member_;
};

// A member of whole bars: a bar that fails validation is answered with nothing
// and never reaches the member.
template <class Member>
class BarIndicator final : public Indicator {
  public:
    template <class... Args>
    explicit BarIndicator(Args&&... args) : member_(std::forward<Args>(args)...) {}

    std::optional<double> update(const IndicatorInput& input) override {
        if (validate(input.bar)) return std::nullopt;
        return member_.step(input.bar);
    }
    OutputList outputs() const override { return {}; }
    std::size_t warmup_period() const override { return member_.warmup(); }

  private:
    Member member_;
};

template <class Member, class... Args>
BuildResult make_scalar(Args&&... args) {
    return std::make_unique<ScalarIndicator<Member>>(std::forward<Args>(args)...);
}

template <class Member, class... Args>
BuildResult make_bar(Args&&... args) {
    return std::make_unique<BarIndicator<Member>>(std::forward<Args>(args)...);
}

template <class Member, class... Args>
BuildResult make_with_reference(Args&&... args) {
    return std::make_unique<ReferenceIndicator<Member>>(std::forward<Args>(args)...);
}

}  // namespace zentak::core

#include "core/primitives/period.hpp"

namespace zentak::core {

// A member that is one window primitive used as is: its first value is due
// after `period` inputs.
template <class Primitive>
class PrimitiveMember {
  public:
    explicit PrimitiveMember(std::size_t n) : primitive_(n) {}
    std::optional<double> step(double x) { return primitive_.update(x); }
    std::size_t warmup() const { return primitive_.period(); }

  private:
    Primitive primitive_;
};

// Checks the period, then builds the single-series member on it.
template <class Primitive>
BuildResult make_primitive_member(std::size_t n) {
    if (const auto error = check_period(n)) return std::unexpected(*error);
    return make_scalar<PrimitiveMember<Primitive>>(n);
}

}  // namespace zentak::core
