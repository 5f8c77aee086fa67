// Candlestick patterns of three bars: k1 is the oldest, k3 the bar just
// received.
#include <algorithm>
#include <cmath>

#include "core/indicators/candlesticks/candlesticks.hpp"
#include "core/indicators/candlesticks/pattern.hpp"

namespace zentak::core::candlesticks {

// Three rising white bars each opening within the previous body, or three
// falling black ones.
double three_soldiers_or_crows(const Bar& k1, const Bar& k2, const Bar& k3) {
    if (k1.white() && k2.white() && k3.white() && k1.c < k2.c && k2.c < k3.c && k1.o <= k2.o &&
        k2.o <= k1.c && k2.o <= k3.o && k3.o <= k2.c) {
        return 1.0;
    }
    if (k1.black() && k2.black() && k3.black() && k1.c > k2.c && k2.c > k3.c && k1.c <= k2.o &&
        k2.o <= k1.o && k2.c <= k3.o && k3.o <= k2.o) {
        return -1.0;
    }
    return 0.0;
}

namespace {

double morning_evening_star(const Bar& k1, const Bar& k2, const Bar& k3) {
    const double b1 = k1.abs_body();
    const double twice_b2 = 2.0 * k2.abs_body();
    if (!(k1.body() != 0.0 && k3.body() != 0.0 && twice_b2 <= b1 && twice_b2 <= k3.abs_body())) {
        return 0.0;
    }
    const double p = 0.3 * b1;
    if (k1.black() && k2.top() < k1.c && k3.white() && k3.c > k1.c + p) return 1.0;
    if (k1.white() && k2.bottom() > k1.c && k3.black() && k3.c < k1.c - p) return -1.0;
    return 0.0;
}

double morning_doji_star(const Bar& k1, const Bar& k2, const Bar& k3) {
    const double r1 = k1.range();
    return r1 > 0.0 && k1.o - k1.c >= 0.5 * r1 && k2.doji() && k2.top() < k1.c && k3.white() &&
                   k3.bottom() > k2.top() && k3.c > k1.c + 0.3 * (k1.o - k1.c)
               ? 1.0
               : 0.0;
}

double evening_doji_star(const Bar& k1, const Bar& k2, const Bar& k3) {
    const double r1 = k1.range();
    return r1 > 0.0 && k1.c - k1.o >= 0.5 * r1 && k2.doji() && k2.bottom() > k1.c && k3.black() &&
                   k3.top() < k2.bottom() && k3.c < k1.c - 0.3 * (k1.c - k1.o)
               ? -1.0
               : 0.0;
}

double abandoned_baby(const Bar& k1, const Bar& k2, const Bar& k3) {
    if (!near(k2.o, k2.c)) return 0.0;
    if (k1.black() && k2.h < k1.l && k3.white() && k3.l > k2.h) return 1.0;
    if (k1.white() && k2.l > k1.h && k3.black() && k3.h < k2.l) return -1.0;
    return 0.0;
}

double tristar(const Bar& k1, const Bar& k2, const Bar& k3) {
    if (!(k1.doji() && k2.doji() && k3.doji())) return 0.0;
    if (k2.bottom() > k1.top() && k3.top() < k2.top()) return -1.0;
    if (k2.top() < k1.bottom() && k3.bottom() > k2.bottom()) return 1.0;
    return 0.0;
}

double three_inside(const Bar& k1, const Bar& k2, const Bar& k3) {
    const double h = harami(k1, k2);
    if (h > 0.0 && k3.white() && k3.c > k1.o) return 1.0;
    if (h < 0.0 && k3.black() && k3.c < k1.o) return -1.0;
    return 0.0;
}

double three_outside(const Bar& k1, const Bar& k2, const Bar& k3) {
    const double e = engulfing(k1, k2);
    if (e > 0.0 && k3.white() && k3.c > k2.c) return 1.0;
    if (e < 0.0 && k3.black() && k3.c < k2.c) return -1.0;
    return 0.0;
}

double identical_three_crows(const Bar& k1, const Bar& k2, const Bar& k3) {
    return k1.black() && k2.black() && k3.black() && k1.c > k2.c && k2.c > k3.c &&
                   near(k2.o, k1.c) && near(k3.o, k2.c)
               ? -1.0
               : 0.0;
}

// Three white soldiers whose bodies shrink while the last upper shadow (from
// the close) grows.
double advance_block(const Bar& k1, const Bar& k2, const Bar& k3) {
    if (!(three_soldiers_or_crows(k1, k2, k3) > 0.0)) return 0.0;
    const double u2 = k2.h - k2.c;
    const double u3 = k3.h - k3.c;
    return k1.body() > k2.body() && k2.body() > k3.body() && u3 > 0.0 && u3 >= u2 ? -1.0 : 0.0;
}

double stalled_pattern(const Bar& k1, const Bar& k2, const Bar& k3) {
    const double r1 = k1.range();
    const double r2 = k2.range();
    const double r3 = k3.range();
    return r1 > 0.0 && r2 > 0.0 && r3 > 0.0 && k1.white() && k2.white() && k3.white() &&
                   k1.c < k2.c && k2.c < k3.c && k1.body() >= 0.5 * r1 && k2.body() >= 0.5 * r2 &&
                   k3.body() <= 0.3 * r3 && k3.o >= k2.c - 0.1 * r2
               ? -1.0
               : 0.0;
}

double two_crows(const Bar& k1, const Bar& k2, const Bar& k3) {
    return k1.white() && k2.black() && k2.c > k1.c && k2.c < k3.o && k3.o < k2.o && k1.o < k3.c &&
                   k3.c < k1.c
               ? -1.0
               : 0.0;
}

double upside_gap_two_crows(const Bar& k1, const Bar& k2, const Bar& k3) {
    return k1.white() && k2.black() && k2.c > k1.c && k3.black() && k3.o > k2.o && k1.c < k3.c &&
                   k3.c < k2.c
               ? -1.0
               : 0.0;
}

double upside_gap_three_methods(const Bar& k1, const Bar& k2, const Bar& k3) {
    return k1.white() && k2.white() && k2.o > k1.c && k3.black() && k2.o < k3.o && k3.o < k2.c &&
                   k1.o < k3.c && k3.c < k1.c
               ? 1.0
               : 0.0;
}

double downside_gap_three_methods(const Bar& k1, const Bar& k2, const Bar& k3) {
    return k1.black() && k2.black() && k2.o < k1.c && k3.white() && k2.c < k3.o && k3.o < k2.o &&
                   k1.c < k3.c && k3.c < k1.o
               ? -1.0
               : 0.0;
}

double tasuki_gap(const Bar& k1, const Bar& k2, const Bar& k3) {
    if (k1.white() && k2.white() && k2.o > k1.c && k3.black() && k2.o < k3.o && k3.o < k2.c &&
        k1.c < k3.c && k3.c < k2.o) {
        return 1.0;
    }
    if (k1.black() && k2.black() && k2.o < k1.c && k3.white() && k2.c < k3.o && k3.o < k2.o &&
        k2.o < k3.c && k3.c < k1.c) {
        return -1.0;
    }
    return 0.0;
}

double gap_side_by_side_white(const Bar& k1, const Bar& k2, const Bar& k3) {
    const double r2 = k2.range();
    if (!(r2 > 0.0 && k2.white() && k3.white() && std::fabs(k3.o - k2.o) <= 0.1 * r2 &&
          k2.body() <= 2.0 * k3.body() && k3.body() <= 2.0 * k2.body())) {
        return 0.0;
    }
    if (k2.bottom() > k1.top()) return 1.0;
    if (k2.top() < k1.bottom()) return -1.0;
    return 0.0;
}

double hikkake(const Bar& k1, const Bar& k2, const Bar& k3) {
    if (!k2.inside(k1)) return 0.0;
    if (k3.lower_than(k2)) return 1.0;
    if (k3.higher_than(k2)) return -1.0;
    return 0.0;
}

double stick_sandwich(const Bar& k1, const Bar& k2, const Bar& k3) {
    return k1.black() && k2.white() && k2.l > k1.c && k3.black() &&
                   std::fabs(k3.c - k1.c) <= 0.1 * k1.range()
               ? 1.0
               : 0.0;
}

// The middle bar's body is not judged when it has no range.
double tower_top_bottom(const Bar& k1, const Bar& k2, const Bar& k3) {
    const double r1 = k1.range();
    const double r2 = k2.range();
    const double r3 = k3.range();
    const bool small_middle = r2 <= 0.0 || k2.abs_body() <= 0.3 * r2;
    if (!(r1 > 0.0 && k1.abs_body() >= 0.5 * r1 && small_middle && r3 > 0.0 &&
          k3.abs_body() >= 0.5 * r3)) {
        return 0.0;
    }
    if (k1.white() && k3.c <= k3.o) return -1.0;
    if (!k1.white() && k3.white()) return 1.0;
    return 0.0;
}

double three_stars_in_south(const Bar& k1, const Bar& k2, const Bar& k3) {
    if (!(k1.black() && k2.black() && k3.black() && k2.abs_body() < k1.abs_body())) return 0.0;
    // Bar 1's lower shadow at least as long as its body.
    if (!(k1.c - k1.l >= k1.o - k1.c)) return 0.0;
    if (!(k2.l > k1.l && k2.c > k1.c && k2.o <= k1.o && k2.o >= k1.c)) return 0.0;
    // Bar 3 inside bar 2, without shadows.
    const double tolerance = 0.001 * std::max(std::fabs(k3.h), std::fabs(k3.l));
    return k3.inside(k2) && k3.h - k3.o <= tolerance && k3.c - k3.l <= tolerance ? 1.0 : 0.0;
}

double unique_three_river(const Bar& k1, const Bar& k2, const Bar& k3) {
    return k1.black() && k1.o - k1.c >= 0.5 * k1.range() && k2.black() && k2.o <= k1.o &&
                   k2.c >= k1.c && k2.l < k1.l && k3.white() && k3.c - k3.o <= 0.3 * k3.range() &&
                   k3.h <= k2.c
               ? 1.0
               : 0.0;
}

}  // namespace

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
