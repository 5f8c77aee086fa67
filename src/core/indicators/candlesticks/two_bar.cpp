// Candlestick patterns of two bars: k1 is the previous bar, k2 the bar just
// received.
#include <cmath>

#include "core/indicators/candlesticks/candlesticks.hpp"
#include "core/indicators/candlesticks/pattern.hpp"
#include "core/indicators/candlesticks/shared_rules.hpp"

namespace zentak::core::candlesticks {
namespace {

double harami_cross(const Bar& k1, const Bar& k2) {
    const double r1 = k1.range();
    // When k1 has no range, the body test is skipped through any(). Otherwise k1's body must
    // exceed a tenth of its range, for example more than 1 when r1 = 10.
    const bool first_has_body = any(r1 <= 0.0, k1.abs_body() > 0.1 * r1);
    // This is a closed interval, so a doji open or close equal to k1's open or close still counts
    // as inside.
    const auto in_first_body = [&](double x) { return all(k1.bottom() <= x, x <= k1.top()); };
    const bool cross = all(first_has_body, k2.doji(), in_first_body(k2.o), in_first_body(k2.c));
    // Every cross gets exactly one form, chosen only by k1's colour.
    return sign(cross & k1.black(), cross & !k1.black());
}

double doji_star(const Bar& k1, const Bar& k2) {
    const double r1 = k1.range();
    // r1 > 0 stops a zero-range k1 from passing the half-range test. The doji must then lie wholly
    // beyond k1's close, in the direction away from k1's body.
    const bool star = all(r1 > 0.0, k1.abs_body() >= 0.5 * r1, k2.doji());
    return sign(all(star, k1.black(), k2.top() < k1.c), all(star, k1.white(), k2.bottom() > k1.c));
}

double piercing_dark_cloud(const Bar& k1, const Bar& k2) {
    const double m = midpoint(k1.o, k1.c);
    // Example: k1 opens 110 and closes 100, so m = 105. In the first form, k2 opens below k1's low
    // and closes strictly between 105 and 110.
    return sign(all(k1.black(), k2.white(), k2.o < k1.l, m < k2.c, k2.c < k1.o),
                all(k1.white(), k2.black(), k2.o > k1.h, k1.o < k2.c, k2.c < m));
}

// The mean of the two ranges is the safe midpoint: a plain sum of two ranges
// near 1e308 is infinite, and any two closes would then match.
double counterattack(const Bar& k1, const Bar& k2) {
    const double r1 = k1.range();
    const double r2 = k2.range();
    // Example: r1 = 10 and r2 = 30 give a mean of 20, so the closes must lie within 1 of each
    // other.
    const bool counter = all(k2.abs_body() >= 0.5 * r2, k1.abs_body() >= 0.5 * r1,
                             std::fabs(k2.c - k1.c) <= 0.05 * midpoint(r1, r2));
    return sign(all(counter, k1.black(), k2.white()), all(counter, k1.white(), k2.black()));
}

double kicking(const Bar& k1, const Bar& k2) {
    const double r1 = k1.range();
    const double r2 = k2.range();
    const bool long_bodies =
        all(r1 > 0.0, k1.abs_body() >= 0.95 * r1, r2 > 0.0, k2.abs_body() >= 0.95 * r2);
    return sign(all(long_bodies, k1.black(), k2.white(), k2.l > k1.h),
                all(long_bodies, k1.white(), k2.black(), k2.h < k1.l));
}

// A kick signed by the colour of the longer body; the previous bar wins ties.
double kicking_by_length(const Bar& k1, const Bar& k2) {
    const bool kick = kicking(k1, k2) != 0.0;
    // Example: two bodies of 10, with k1 white and k2 black, tie. k1 then decides, giving the
    // first form even though kicking would sign this bar the other way.
    const bool longer_white = k2.abs_body() > k1.abs_body() ? k2.white() : k1.white();
    return sign(kick & longer_white, kick & !longer_white);
}

double separating_lines(const Bar& k1, const Bar& k2) {
    const double r1 = k1.range();
    const double r2 = k2.range();
    const bool same_open =
        all(r1 > 0.0, r2 > 0.0, std::fabs(k2.o - k1.o) <= 0.05 * r1, k2.abs_body() >= 0.5 * r2);
    return sign(all(same_open, k1.black(), k2.white(), k2.o - k2.l <= 0.05 * r2),
                all(same_open, k1.white(), k2.black(), k2.h - k2.o <= 0.05 * r2));
}

double matching_low(const Bar& k1, const Bar& k2) {
    return bullish(all(k1.black(), k2.black(),
                       std::fabs(k2.c - k1.c) <= 0.05 * midpoint(k1.range(), k2.range())));
}

double homing_pigeon(const Bar& k1, const Bar& k2) {
    // k2's body lies within k1's body and is strictly shorter.
    return bullish(
        all(k1.black(), k2.black(), k2.o <= k1.o, k2.c >= k1.c, k1.o - k1.c > k2.o - k2.c));
}

// A long black bar, then a white bar opening below its low: how InNeck,
// OnNeck and Thrusting start.
bool white_below_long_black(const Bar& k1, const Bar& k2) {
    const double r1 = k1.range();
    // r1 > 0 keeps the half-range body test from passing as 0 >= 0 on a flat bar.
    return all(r1 > 0.0, k1.black(), k1.o - k1.c >= 0.5 * r1, k2.white(), k2.o < k1.l);
}

double in_neck(const Bar& k1, const Bar& k2) {
    return bearish(
        all(white_below_long_black(k1, k2), k1.c <= k2.c, k2.c <= k1.c + 0.1 * (k1.o - k1.c)));
}

double on_neck(const Bar& k1, const Bar& k2) {
    return bearish(
        all(white_below_long_black(k1, k2), std::fabs(k2.c - k1.l) <= 0.05 * k1.range()));
}

double thrusting(const Bar& k1, const Bar& k2) {
    return bearish(all(white_below_long_black(k1, k2), k2.c > k1.c + 0.1 * (k1.o - k1.c),
                       k2.c < midpoint(k1.o, k1.c)));
}

// Matching lows first, then matching highs; colours are not tested.
double tweezer(const Bar& k1, const Bar& k2) {
    return sign(near(k1.l, k2.l), near(k1.h, k2.h));
}

}  // namespace

// engulfing and harami are the shared two-bar rules, wrapped here like the rules defined in this
// file.
BuildResult make_engulfing() {
    return make_pattern<engulfing>();
}
BuildResult make_harami() {
    return make_pattern<harami>();
}
BuildResult make_harami_cross() {
    return make_pattern<harami_cross>();
}
BuildResult make_doji_star() {
    return make_pattern<doji_star>();
}
BuildResult make_piercing_dark_cloud() {
    return make_pattern<piercing_dark_cloud>();
}
BuildResult make_counterattack() {
    return make_pattern<counterattack>();
}
BuildResult make_kicking() {
    return make_pattern<kicking>();
}
BuildResult make_kicking_by_length() {
    return make_pattern<kicking_by_length>();
}
BuildResult make_separating_lines() {
    return make_pattern<separating_lines>();
}
BuildResult make_matching_low() {
    return make_pattern<matching_low>();
}
BuildResult make_homing_pigeon() {
    return make_pattern<homing_pigeon>();
}
BuildResult make_in_neck() {
    return make_pattern<in_neck>();
}
BuildResult make_on_neck() {
    return make_pattern<on_neck>();
}
BuildResult make_thrusting() {
    return make_pattern<thrusting>();
}
BuildResult make_tweezer() {
    return make_pattern<tweezer>();
}

}  // namespace zentak::core::candlesticks
