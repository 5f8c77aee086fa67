// Candlestick patterns of three bars: k1 is the oldest, k3 the bar just
// received.
#include <cmath>

#include "core/indicators/candlesticks/candlesticks.hpp"
#include "core/indicators/candlesticks/pattern.hpp"
#include "core/indicators/candlesticks/shared_rules.hpp"

namespace zentak::core::candlesticks {
namespace {

// Star form: neither outer bar may be bodiless, and the middle body is at most half of each outer
// body (twice_b2 <= both). Example: with k1's body 10 and k2's body 4, twice_b2 = 8, so k3 needs a
// body of at least 8.
double morning_evening_star(const Bar& k1, const Bar& k2, const Bar& k3) {
    const double b1 = k1.abs_body();
    const double twice_b2 = 2.0 * k2.abs_body();
    const bool star =
        all(k1.body() != 0.0, k3.body() != 0.0, twice_b2 <= b1, twice_b2 <= k3.abs_body());
    const double p = 0.3 * b1;
    // In the first form k1 is black, k2's body sits wholly below k1's close, and white k3 closes
    // more than 30 % of k1's body above k1's close. The second form mirrors this. Example: k1
    // closes at 100 with body 10, so p = 3 and k3 must close above 103, or below 97 in the second
    // form.
    return sign(all(star, k1.black(), k2.top() < k1.c, k3.white(), k3.c > k1.c + p),
                all(star, k1.white(), k2.bottom() > k1.c, k3.black(), k3.c < k1.c - p));
}

double morning_doji_star(const Bar& k1, const Bar& k2, const Bar& k3) {
    const double r1 = k1.range();
    // r1 > 0 stops a zero-range k1 from passing the half-range body test as 0 >= 0. Example: k1
    // opens 110, closes 100, range 15, so 10 >= 7.5. k3 must open and close above the doji's top,
    // then close above 103.
    return bullish(all(r1 > 0.0, k1.o - k1.c >= 0.5 * r1, k2.doji(), k2.top() < k1.c, k3.white(),
                       k3.bottom() > k2.top(), k3.c > k1.c + 0.3 * (k1.o - k1.c)));
}

double evening_doji_star(const Bar& k1, const Bar& k2, const Bar& k3) {
    const double r1 = k1.range();
    // This mirrors morning_doji_star: k1 is a white body of at least half its range, and black k3
    // stays below the doji's bottom and closes 30 % of k1's body under k1's close.
    return bearish(all(r1 > 0.0, k1.c - k1.o >= 0.5 * r1, k2.doji(), k2.bottom() > k1.c, k3.black(),
                       k3.top() < k2.bottom(), k3.c < k1.c - 0.3 * (k1.c - k1.o)));
}

double abandoned_baby(const Bar& k1, const Bar& k2, const Bar& k3) {
    // Only the middle bar's open and close are tested for nearness. The gaps are strict and run
    // shadow to shadow, so a star whose extreme touches a neighbour's fails.
    const bool star = near(k2.o, k2.c);
    return sign(all(star, k1.black(), (k2.h < k1.l), k3.white(), (k3.l > k2.h)),
                all(star, k1.white(), (k2.l > k1.h), k3.black(), (k3.h < k2.l)));
}

// The two forms exclude each other: the middle doji is above the first or
// below it.
double tristar(const Bar& k1, const Bar& k2, const Bar& k3) {
    const bool dojis = all(k1.doji(), k2.doji(), k3.doji());
    // The third doji is judged against the middle doji's body, not against the first bar.
    return sign(all(dojis, k2.top() < k1.bottom(), k3.bottom() > k2.bottom()),
                all(dojis, k2.bottom() > k1.top(), k3.top() < k2.top()));
}

double three_inside(const Bar& k1, const Bar& k2, const Bar& k3) {
    // The harami sign of the first two bars picks the form. k3 must then close beyond k1's open in
    // that direction.
    const double h = harami(k1, k2);
    return sign(all(h > 0.0, k3.white(), k3.c > k1.o), all(h < 0.0, k3.black(), k3.c < k1.o));
}

double three_outside(const Bar& k1, const Bar& k2, const Bar& k3) {
    // The engulfing sign of the first two bars picks the form. k3 must then close beyond k2's
    // close, the engulfing bar's close.
    const double e = engulfing(k1, k2);
    return sign(all(e > 0.0, k3.white(), k3.c > k2.c), all(e < 0.0, k3.black(), k3.c < k2.c));
}

double identical_three_crows(const Bar& k1, const Bar& k2, const Bar& k3) {
    // Closes fall strictly from bar to bar, and each open must be near the previous close.
    return bearish(all(k1.black(), k2.black(), k3.black(), k1.c > k2.c, k2.c > k3.c,
                       near(k2.o, k1.c), near(k3.o, k2.c)));
}

// Three white soldiers whose bodies shrink while the last upper shadow (from
// the close) grows.
double advance_block(const Bar& k1, const Bar& k2, const Bar& k3) {
    const double u2 = k2.h - k2.c;
    const double u3 = k3.h - k3.c;
    // u3 > 0 is needed because u2 may be zero, and u3 >= u2 alone would then pass a last bar with
    // no upper shadow.
    return bearish(all(three_soldiers_or_crows(k1, k2, k3) > 0.0, k1.body() > k2.body(),
                       k2.body() > k3.body(), u3 > 0.0, u3 >= u2));
}

double stalled_pattern(const Bar& k1, const Bar& k2, const Bar& k3) {
    const double r1 = k1.range();
    const double r2 = k2.range();
    const double r3 = k3.range();
    // The positive ranges keep the ratio tests from passing as 0 >= 0. Example: with r3 = 10, k3's
    // body may be at most 3. With r2 = 20, k3 must open no lower than 2 below k2's close.
    return bearish(all(k1.white(), k2.white(), k3.white(), r1 > 0.0, r2 > 0.0, r3 > 0.0,
                       k1.c < k2.c, k2.c < k3.c, k1.body() >= 0.5 * r1, k2.body() >= 0.5 * r2,
                       k3.body() <= 0.3 * r3, k3.o >= k2.c - 0.1 * r2));
}

double two_crows(const Bar& k1, const Bar& k2, const Bar& k3) {
    // Read as a chain: k3 opens inside k2's body (k2.c < k3.o < k2.o) and closes inside white k1's
    // body (k1.o < k3.c < k1.c), while k2 closes above k1's close.
    return bearish(all(k1.white(), k2.black(), k2.c > k1.c, k2.c < k3.o, k3.o < k2.o, k1.o < k3.c,
                       k3.c < k1.c));
}

double upside_gap_two_crows(const Bar& k1, const Bar& k2, const Bar& k3) {
    // k3 opens above k2's open and closes below k2's close, but still above k1's close, so the gap
    // over k1 stays open.
    return bearish(all(k1.white(), k2.black(), k3.black(), k2.c > k1.c, k3.o > k2.o, k1.c < k3.c,
                       k3.c < k2.c));
}

double upside_gap_three_methods(const Bar& k1, const Bar& k2, const Bar& k3) {
    // k2 gaps above k1's close. Black k3 opens inside k2's body and closes inside k1's body,
    // filling the gap.
    return bullish(all(k1.white(), k2.white(), k3.black(), k2.o > k1.c, k2.o < k3.o, k3.o < k2.c,
                       k1.o < k3.c, k3.c < k1.c));
}

double downside_gap_three_methods(const Bar& k1, const Bar& k2, const Bar& k3) {
    // This mirrors the upside form: black k2 gaps below k1's close, and white k3 opens inside k2's
    // body and closes inside k1's body.
    return bearish(all(k1.black(), k2.black(), k3.white(), k2.o < k1.c, k2.c < k3.o, k3.o < k2.o,
                       k1.c < k3.c, k3.c < k1.o));
}

double tasuki_gap(const Bar& k1, const Bar& k2, const Bar& k3) {
    const bool up = all(k1.white(), k2.white(), k3.black());
    const bool down = all(k1.black(), k2.black(), k3.white());
    // In the up form, k2 opens above k1's close, and k3 opens inside k2's body and closes between
    // k1's close and k2's open, so the gap narrows without closing. The down form mirrors this.
    return sign(all(up, k2.o > k1.c, k2.o < k3.o, k3.o < k2.c, k1.c < k3.c, k3.c < k2.o),
                all(down, k2.o < k1.c, k2.c < k3.o, k3.o < k2.o, k2.o < k3.c, k3.c < k1.c));
}

double gap_side_by_side_white(const Bar& k1, const Bar& k2, const Bar& k3) {
    const double r2 = k2.range();
    // Example: with r2 = 20, the opens must lie within 2 of each other, and neither body may be
    // more than twice the other. r2 > 0 stops a zero-range k2 from letting only equal opens
    // through.
    const bool side_by_side =
        all(r2 > 0.0, k2.white(), k3.white(), std::fabs(k3.o - k2.o) <= 0.1 * r2,
            k2.body() <= 2.0 * k3.body(), k3.body() <= 2.0 * k2.body());
    return sign(all(side_by_side, k2.bottom() > k1.top()),
                all(side_by_side, k2.top() < k1.bottom()));
}

double hikkake(const Bar& k1, const Bar& k2, const Bar& k3) {
    // k2 lying inside k1 gates both forms. k3 breaking below k2 gives the first form, and breaking
    // above it gives the second.
    const bool inside = k2.inside(k1);
    return sign(all(inside, k3.lower_than(k2)), all(inside, k3.higher_than(k2)));
}

double stick_sandwich(const Bar& k1, const Bar& k2, const Bar& k3) {
    // If k1 has zero range, the tolerance is 0 and the two closes must be exactly equal.
    return bullish(all(k1.black(), k2.white(), k3.black(), k2.l > k1.c,
                       std::fabs(k3.c - k1.c) <= 0.1 * k1.range()));
}

// The middle bar's body is not judged when it has no range. The two forms
// exclude each other by the colour of the first bar.
double tower_top_bottom(const Bar& k1, const Bar& k2, const Bar& k3) {
    const double r1 = k1.range();
    const double r2 = k2.range();
    const double r3 = k3.range();
    const bool tower =
        all(r1 > 0.0, k1.abs_body() >= 0.5 * r1, any(r2 <= 0.0, k2.abs_body() <= 0.3 * r2),
            r3 > 0.0, k3.abs_body() >= 0.5 * r3);
    return sign(all(tower, !k1.white(), k3.white()), all(tower, k1.white(), k3.c <= k3.o));
}

double three_stars_in_south(const Bar& k1, const Bar& k2, const Bar& k3) {
    // Bar 3 without shadows, within 0.001 of its larger extreme.
    const double tolerance = 0.001 * larger_magnitude(k3.h, k3.l);
    // k2 is a smaller black body that opens within k1's body, has a higher low and a higher close,
    // and k1's lower shadow is at least its body. k3 must lie inside k2 and open at its high and
    // close at its low.
    return bullish(all(k1.black(), k2.black(), k3.black(), k2.abs_body() < k1.abs_body(),
                       k1.c - k1.l >= k1.o - k1.c, k2.l > k1.l, k2.c > k1.c, k2.o <= k1.o,
                       k2.o >= k1.c, k3.inside(k2), k3.h - k3.o <= tolerance,
                       k3.c - k3.l <= tolerance));
}

double unique_three_river(const Bar& k1, const Bar& k2, const Bar& k3) {
    // k1 is a black body of at least half its range. k2's body lies within k1's and makes a lower
    // low. White k3 has a body of at most 30 % of its range, and its high is no higher than k2's
    // close.
    return bullish(all(k1.black(), k2.black(), k3.white(), k1.o - k1.c >= 0.5 * k1.range(),
                       k2.o <= k1.o, k2.c >= k1.c, k2.l < k1.l, k3.c - k3.o <= 0.3 * k3.range(),
                       k3.h <= k2.c));
}

}  // namespace

// Each builder wraps one rule through make_pattern. The rule's two-sided result becomes the
// indicator's signal.
BuildResult make_morning_evening_star() {
    return make_pattern<morning_evening_star>();
}
BuildResult make_morning_doji_star() {
    return make_pattern<morning_doji_star>();
}
BuildResult make_evening_doji_star() {
    return make_pattern<evening_doji_star>();
}
BuildResult make_abandoned_baby() {
    return make_pattern<abandoned_baby>();
}
BuildResult make_tristar() {
    return make_pattern<tristar>();
}
BuildResult make_three_inside() {
    return make_pattern<three_inside>();
}
BuildResult make_three_outside() {
    return make_pattern<three_outside>();
}
// This rule is not defined in this file. It is the same shared rule that advance_block requires to
// be positive.
BuildResult make_three_soldiers_or_crows() {
    return make_pattern<three_soldiers_or_crows>();
}
BuildResult make_identical_three_crows() {
    return make_pattern<identical_three_crows>();
}
BuildResult make_advance_block() {
    return make_pattern<advance_block>();
}
BuildResult make_stalled_pattern() {
    return make_pattern<stalled_pattern>();
}
BuildResult make_two_crows() {
    return make_pattern<two_crows>();
}
BuildResult make_upside_gap_two_crows() {
    return make_pattern<upside_gap_two_crows>();
}
BuildResult make_upside_gap_three_methods() {
    return make_pattern<upside_gap_three_methods>();
}
BuildResult make_downside_gap_three_methods() {
    return make_pattern<downside_gap_three_methods>();
}
BuildResult make_tasuki_gap() {
    return make_pattern<tasuki_gap>();
}
BuildResult make_gap_side_by_side_white() {
    return make_pattern<gap_side_by_side_white>();
}
BuildResult make_hikkake() {
    return make_pattern<hikkake>();
}
BuildResult make_stick_sandwich() {
    return make_pattern<stick_sandwich>();
}
BuildResult make_tower_top_bottom() {
    return make_pattern<tower_top_bottom>();
}
BuildResult make_three_stars_in_south() {
    return make_pattern<three_stars_in_south>();
}
BuildResult make_unique_three_river() {
    return make_pattern<unique_three_river>();
}

}  // namespace zentak::core::candlesticks
