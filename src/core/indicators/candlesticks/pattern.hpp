#pragma once

// What every candlestick detector shares: the measures of one bar, and the
// member that keeps the bars a pattern spans and hands them to its rule.
//
// A rule is a plain function of the pattern's bars, oldest first, answering
// +1, -1 or 0: `double rule(const Bar& k1, const Bar& k2, ...)`, where kN is
// bar N of the pattern and the last argument is the bar just received.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/candle.hpp"
#include "core/member.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::candlesticks {

// The rules test every condition without branching (all, any, sign): on
// real bars most conditions are coin tosses no branch predictor learns, and
// a few comparisons cost less than one mispredicted branch. (An early return
// on a rare conjunction does not help: the compiler splits it back into one
// branch per condition.)
template <class... Conditions>
constexpr bool all(Conditions... c) {
    return (... & bool(c));
}
template <class... Conditions>
constexpr bool any(Conditions... c) {
    return (... | bool(c));
}

// +1 when the bullish form holds, otherwise -1 when the bearish form does,
// otherwise 0.
constexpr double sign(bool bullish_form, bool bearish_form) {
    return double(int(bullish_form) - int(bearish_form & !bullish_form));
}
constexpr double bullish(bool form) {
    return sign(form, false);
}
constexpr double bearish(bool form) {
    return sign(false, form);
}

// One bar and its measures.
struct Bar {
    double o = 0.0;
    double h = 0.0;
    double l = 0.0;
    double c = 0.0;

    double body() const { return c - o; }
    double abs_body() const { return std::fabs(c - o); }
    double range() const { return h - l; }
    // By value, not std::max's reference: a select, not a branch on the colour.
    double top() const { return c > o ? c : o; }
    double bottom() const { return c < o ? c : o; }
    double upper() const { return h - top(); }
    double lower() const { return bottom() - l; }
    bool white() const { return c > o; }
    bool black() const { return o > c; }

    // A bar with a range and a body of at most a tenth of it.
    bool doji() const { return all(range() > 0.0, abs_body() <= 0.1 * range()); }
    // A lower high and a higher low than bar k.
    bool inside(const Bar& k) const { return all((h < k.h), (l > k.l)); }
    // A lower high and a lower low than bar k.
    bool lower_than(const Bar& k) const { return all(h < k.h, l < k.l); }
    // A higher high and a higher low than bar k.
    bool higher_than(const Bar& k) const { return all(h > k.h, l > k.l); }
};

// The larger of two magnitudes.
inline double larger_magnitude(double a, double b) {
    return std::fabs(a) > std::fabs(b) ? std::fabs(a) : std::fabs(b);
}

// Two prices equal within 0.001 of the larger magnitude.
inline bool near(double a, double b) {
    return std::fabs(b - a) <= 0.001 * larger_magnitude(a, b);
}

// The number of bars a rule reads.
template <class F>
struct Span;
template <class... Bars>
struct Span<double (*)(Bars...)> : std::integral_constant<std::size_t, sizeof...(Bars)> {};

// A detector over the last N bars. A single-bar detector keeps no bar. A
// longer one only stores a bar until the previous N - 1 bars are all there;
// afterwards the rule reads the pattern's bars from the oldest to the new
// one. The bars sit in a ring of N slots kept twice over, so the pattern is
// always N consecutive slots and the new bar takes the place of the one that
// left it: no copy of the stored bars on every update, and no index
// arithmetic in the rule's reads. The declared warm-up is the span unless
// the detector says otherwise.
template <auto Rule, std::size_t Warmup = Span<decltype(Rule)>::value>
class Pattern {
    static constexpr std::size_t N = Span<decltype(Rule)>::value;

  public:
    // Flattened: the rule and its helpers become one straight run of
    // comparisons in the caller's loop.
    [[gnu::flatten]] std::optional<double> step(const Candle& candle) {
        const Bar bar{candle.open, candle.high, candle.low, candle.close};
        if constexpr (N == 1) {
            return Rule(bar);
        } else {
            bars_[oldest_] = bar;
            bars_[oldest_ + N] = bar;
            oldest_ = oldest_ + 1 == N ? 0 : oldest_ + 1;
            if (stored_ < N - 1) {
                ++stored_;
                return std::nullopt;
            }
            const Bar* pattern = &bars_[oldest_];
            return [pattern]<std::size_t... I>(std::index_sequence<I...>) {
                return Rule(pattern[I]...);
            }(std::make_index_sequence<N>{});
        }
    }
    std::size_t warmup() const { return Warmup; }

  private:
    std::array<Bar, N == 1 ? 0 : 2 * N> bars_{};  // slot i and slot i + N hold the same bar
    std::size_t oldest_ = 0;  // the slot of the oldest bar, which the next bar takes
    std::size_t stored_ = 0;
};

template <auto Rule, std::size_t Warmup = Span<decltype(Rule)>::value>
BuildResult make_pattern() {
    return make_bar<Pattern<Rule, Warmup>>();
}

}  // namespace zentak::core::candlesticks
