// Candlestick patterns of five bars: k1 is the oldest, k5 the bar just
// received.
#include <algorithm>

#include "core/indicators/candlesticks/candlesticks.hpp"
#include "core/indicators/candlesticks/pattern.hpp"

namespace zentak::core::candlesticks {
namespace {

// A body of at most half of bar 1's whose top reaches above bar 1's low and
// whose bottom reaches below its high.
bool small_within(const Bar& k, const Bar& k1) {
    // The body must overlap bar 1's high-low span: with bar 1 at low 9, high 21 and a body of 10,
    // the bar's body is at most 5, its top is above 9 and its bottom is below 21.
    return all(k.abs_body() <= 0.5 * k1.abs_body(), k.top() > k1.l, k.bottom() < k1.h);
}

// A long white bar, three small black bars inside its span with falling closes, then a long white
// bar opening above the third small bar's close and closing above bar 1's close.
double rising_three_methods(const Bar& k1, const Bar& k2, const Bar& k3, const Bar& k4,
                            const Bar& k5) {
    const double r1 = k1.range();
    return bullish(all(k1.white(), k2.black(), k3.black(), k4.black(), k5.white(), r1 > 0.0,
                       k1.body() >= 0.5 * r1, small_within(k2, k1), small_within(k3, k1),
                       small_within(k4, k1), k2.c > k3.c, k3.c > k4.c,
                       k5.body() >= 0.5 * k5.range(), k5.o > k4.c, k5.c > k1.c));
}

// The mirror of rising_three_methods; abs_body is needed because the black bars' signed bodies are
// negative.
double falling_three_methods(const Bar& k1, const Bar& k2, const Bar& k3, const Bar& k4,
                             const Bar& k5) {
    return bearish(all(k1.black(), k2.white(), k3.white(), k4.white(), k5.black(),
                       k1.abs_body() >= 0.5 * k1.range(), small_within(k2, k1),
                       small_within(k3, k1), small_within(k4, k1), k2.c < k3.c, k3.c < k4.c,
                       k5.abs_body() >= 0.5 * k5.range(), k5.o < k4.c, k5.c < k1.c));
}

double mat_hold(const Bar& k1, const Bar& k2, const Bar& k3, const Bar& k4, const Bar& k5) {
    const double r1 = k1.range();
    const double b1 = k1.body();
    // With bar 1 opening at 10 and closing at 20, small is 5 and the lows of bars 2 to 4 must stay
    // above 15, the middle of bar 1's body.
    const double small = 0.5 * b1;
    return bullish(all(k1.white(), k5.white(), r1 > 0.0, b1 >= 0.5 * r1, k2.abs_body() <= small,
                       k3.abs_body() <= small, k4.abs_body() <= small, k2.bottom() > k1.c,
                       std::min({k2.l, k3.l, k4.l}) > k1.c - 0.5 * b1,
                       k5.c > std::max({k1.h, k2.h, k3.h, k4.h})));
}

// Three black bars with falling opens and closes, a black fourth bar with an upper shadow, and a
// white fifth bar closing above that shadow's high.
double ladder_bottom(const Bar& k1, const Bar& k2, const Bar& k3, const Bar& k4, const Bar& k5) {
    return bullish(all(k1.black(), k2.black(), k3.black(), k4.black(), k5.white(), k1.o > k2.o,
                       k2.o > k3.o, k1.c > k2.c, k2.c > k3.c, k4.h > k4.o, k5.o > k4.o,
                       k5.c > k4.h));
}

// The colour of bar 3 is not tested. The down form answers +1, since it ends in a white bar back
// inside the gap; the up form answers -1.
double breakaway(const Bar& k1, const Bar& k2, const Bar& k3, const Bar& k4, const Bar& k5) {
    const bool down = all(k1.black(), k2.black(), k4.black(), k5.white());
    const bool up = all(k1.white(), k2.white(), k4.white(), k5.black());
    return sign(
        all(down, k2.o < k1.c, k3.lower_than(k2), k4.lower_than(k3), k2.o < k5.c, k5.c < k1.c),
        all(up, k2.o > k1.c, k3.higher_than(k2), k4.higher_than(k3), k1.c < k5.c, k5.c < k2.o));
}

}  // namespace

// make_pattern takes the span of 5 from the rule's parameters, so each detector answers from the
// fifth bar on.
BuildResult make_rising_three_methods() {
    return make_pattern<rising_three_methods>();
}
BuildResult make_falling_three_methods() {
    return make_pattern<falling_three_methods>();
}
BuildResult make_mat_hold() {
    return make_pattern<mat_hold>();
}
BuildResult make_ladder_bottom() {
    return make_pattern<ladder_bottom>();
}
BuildResult make_breakaway() {
    return make_pattern<breakaway>();
}

}  // namespace zentak::core::candlesticks
