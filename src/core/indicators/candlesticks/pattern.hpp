#pragma once

// What every candlestick detector shares: the measures of one bar, and the
// member that keeps the bars a pattern spans and hands them to its rule.
//
// A rule is a plain function of the pattern's bars, oldest first, answering
// +1, -1 or 0: `double rule(const Bar& k1, const Bar& k2, ...)`, where kN is
// bar N of the pattern and the last argument is the bar just received.

#include <algorithm>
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

// One bar and its measures.
struct Bar {
    double o = 0.0;
    double h = 0.0;
    double l = 0.0;
    double c = 0.0;

    double body() const { return c - o; }
    double abs_body() const { return std::fabs(c - o); }
    double range() const { return h - l; }
    double top() const { return std::max(o, c); }
    double bottom() const { return std::min(o, c); }
    double upper() const { return h - top(); }
    double lower() const { return bottom() - l; }
    bool white() const { return c > o; }
    bool black() const { return o > c; }

    // A bar with a range and a body of at most a tenth of it.
    bool doji() const { return range() > 0.0 && abs_body() <= 0.1 * range(); }
    // A lower high and a higher low than bar k.
    bool inside(const Bar& k) const { return h < k.h && l > k.l; }
    // A lower high and a lower low than bar k.
    bool lower_than(const Bar& k) const { return h < k.h && l < k.l; }
    // A higher high and a higher low than bar k.
    bool higher_than(const Bar& k) const { return h > k.h && l > k.l; }
};

// Two prices equal within 0.001 of the larger magnitude.
inline bool near(double a, double b) {
    return std::fabs(b - a) <= 0.001 * std::max(std::fabs(a), std::fabs(b));
}

// The number of bars a rule reads.
template <class F>
struct Span;
template <class... Bars>
struct Span<double (*)(Bars...)> : std::integral_constant<std::size_t, sizeof...(Bars)> {};

// A detector over the last N bars. The previous N - 1 accepted bars sit in
// fixed slots, oldest first; until they are all filled a bar is only stored.
// Afterwards the rule reads the slots and the new bar, then the slots shift
// by one. The declared warm-up is the span unless the detector says
// otherwise.
template <auto Rule, std::size_t Warmup = Span<decltype(Rule)>::value>
class Pattern {
    static constexpr std::size_t N = Span<decltype(Rule)>::value;

  public:
    std::optional<double> step(const Candle& candle) {
        const Bar bar{candle.open, candle.high, candle.low, candle.close};
        if (stored_ < N - 1) {
            bars_[stored_++] = bar;
            return std::nullopt;
        }
        bars_[N - 1] = bar;
        const double answer = [this]<std::size_t... I>(std::index_sequence<I...>) {
            return Rule(bars_[I]...);
        }(std::make_index_sequence<N>{});
        std::copy(bars_.begin() + 1, bars_.end(), bars_.begin());
        return answer;
    }
    std::size_t warmup() const { return Warmup; }

  private:
    std::array<Bar, N> bars_{};
    std::size_t stored_ = 0;
};

template <auto Rule, std::size_t Warmup = Span<decltype(Rule)>::value>
BuildResult make_pattern() {
    return make_bar<Pattern<Rule, Warmup>>();
}

// Rules that longer patterns start from.
double engulfing(const Bar& k1, const Bar& k2);
double harami(const Bar& k1, const Bar& k2);
double three_soldiers_or_crows(const Bar& k1, const Bar& k2, const Bar& k3);

}  // namespace zentak::core::candlesticks
