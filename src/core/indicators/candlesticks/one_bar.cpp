// Candlestick shapes of a single bar. Each is judged only on a bar with a
// range, except LongLine and ShortLine, which weigh the bar's range against
// the mean range of the five bars before it.
#include <limits>

#include "core/indicators/candlesticks/candlesticks.hpp"
#include "core/indicators/candlesticks/pattern.hpp"

namespace zentak::core::candlesticks {
namespace {

template <double (*Shape)(const Bar&)>
double ranged(const Bar& k) {
    if (k.range() <= 0.0) return 0.0;
    return Shape(k);
}

// +1 for a white bar of the shape, -1 for any other.
double coloured(bool shape, const Bar& k) {
    return sign(shape & k.white(), shape & !k.white());
}

double doji(const Bar& k) {
    return bullish(k.doji());
}

double dragonfly_doji(const Bar& k) {
    const double r = k.range();
    return bullish(all(k.doji(), k.upper() <= 0.1 * r, k.lower() >= 0.5 * r));
}

double gravestone_doji(const Bar& k) {
    const double r = k.range();
    return bearish(all(k.doji(), k.lower() <= 0.1 * r, k.upper() >= 0.5 * r));
}

bool long_legs(const Bar& k) {
    const double r = k.range();
    return all(k.doji(), k.upper() >= 0.3 * r, k.lower() >= 0.3 * r);
}

double long_legged_doji(const Bar& k) {
    return bullish(long_legs(k));
}

double rickshaw_man(const Bar& k) {
    const double where = (midpoint(k.o, k.c) - k.l) / k.range();
    return bullish(all(long_legs(k), where >= 0.4, where <= 0.6));
}

double takuri(const Bar& k) {
    const double r = k.range();
    return bullish(all(k.doji(), k.upper() <= 0.05 * r, k.lower() >= 0.7 * r));
}

// A small body at one end of a long shadow: the shadow beyond the body at
// most the body, the long one at least twice it.
bool body_at_the_end(const Bar& k, double short_shadow, double long_shadow) {
    const double b = k.abs_body();
    return all(k.body() != 0.0, short_shadow <= b, long_shadow >= 2.0 * b);
}

// The body on top of a long lower shadow.
double hammer(const Bar& k) {
    return bullish(body_at_the_end(k, k.upper(), k.lower()));
}

double hanging_man(const Bar& k) {
    return bearish(body_at_the_end(k, k.upper(), k.lower()));
}

// The body under a long upper shadow.
double inverted_hammer(const Bar& k) {
    return bullish(body_at_the_end(k, k.lower(), k.upper()));
}

double shooting_star(const Bar& k) {
    return bearish(body_at_the_end(k, k.lower(), k.upper()));
}

double marubozu(const Bar& k) {
    const double r = k.range();
    return coloured(all(k.body() != 0.0, k.upper() <= 0.05 * r, k.lower() <= 0.05 * r), k);
}

double closing_marubozu(const Bar& k) {
    const double r = k.range();
    const bool long_body = k.abs_body() >= 0.7 * r;
    return sign(all(long_body, k.white(), k.h - k.c <= 0.05 * r),
                all(long_body, k.black(), k.c - k.l <= 0.05 * r));
}

// A long body opening at one end of the bar.
double opens_at_the_end(const Bar& k, double long_body) {
    const double r = k.range();
    const bool long_enough = k.abs_body() >= long_body * r;
    return sign(all(long_enough, k.white(), k.o - k.l <= 0.05 * r),
                all(long_enough, k.black(), k.h - k.o <= 0.05 * r));
}

double opening_marubozu(const Bar& k) {
    return opens_at_the_end(k, 0.7);
}

double belt_hold(const Bar& k) {
    return opens_at_the_end(k, 0.5);
}

double spinning_top(const Bar& k) {
    const double b = k.abs_body();
    return coloured(
        all(k.body() != 0.0, b <= 0.3 * k.range(), k.upper() >= 2.0 * b, k.lower() >= 2.0 * b), k);
}

double high_wave(const Bar& k) {
    const double r = k.range();
    return bullish(all(k.upper() >= 0.4 * r, k.lower() >= 0.4 * r));
}

// The mean range of five bars. Ranges of a few times 1e307 overflow their
// plain sum, never their sum of fifths, which is taken only then.
double mean_range(const Bar& k1, const Bar& k2, const Bar& k3, const Bar& k4, const Bar& k5) {
    const double sum = k1.range() + k2.range() + k3.range() + k4.range() + k5.range();
    if (sum <= std::numeric_limits<double>::max()) return sum / 5.0;
    return k1.range() / 5.0 + k2.range() / 5.0 + k3.range() / 5.0 + k4.range() / 5.0 +
           k5.range() / 5.0;
}

// k1..k5 are the five bars before the current bar k.
double long_line(const Bar& k1, const Bar& k2, const Bar& k3, const Bar& k4, const Bar& k5,
                 const Bar& k) {
    const double r = k.range();
    return coloured(all(r > mean_range(k1, k2, k3, k4, k5), k.abs_body() >= 0.5 * r), k);
}

// A flat bar under a positive mean range is a short line too: its body of 0
// is at least half its range of 0, and it is not white.
double short_line(const Bar& k1, const Bar& k2, const Bar& k3, const Bar& k4, const Bar& k5,
                  const Bar& k) {
    const double r = k.range();
    return coloured(all(r < mean_range(k1, k2, k3, k4, k5), k.abs_body() >= 0.5 * r), k);
}

}  // namespace

BuildResult make_doji() {
    return make_pattern<ranged<doji>>();
}
BuildResult make_dragonfly_doji() {
    return make_pattern<ranged<dragonfly_doji>>();
}
BuildResult make_gravestone_doji() {
    return make_pattern<ranged<gravestone_doji>>();
}
BuildResult make_long_legged_doji() {
    return make_pattern<ranged<long_legged_doji>>();
}
BuildResult make_rickshaw_man() {
    return make_pattern<ranged<rickshaw_man>>();
}
BuildResult make_takuri() {
    return make_pattern<ranged<takuri>>();
}
BuildResult make_hammer() {
    return make_pattern<ranged<hammer>>();
}
BuildResult make_hanging_man() {
    return make_pattern<ranged<hanging_man>>();
}
BuildResult make_inverted_hammer() {
    return make_pattern<ranged<inverted_hammer>>();
}
BuildResult make_shooting_star() {
    return make_pattern<ranged<shooting_star>>();
}
BuildResult make_marubozu() {
    return make_pattern<ranged<marubozu>>();
}
BuildResult make_closing_marubozu() {
    return make_pattern<ranged<closing_marubozu>>();
}
BuildResult make_opening_marubozu() {
    return make_pattern<ranged<opening_marubozu>>();
}
BuildResult make_belt_hold() {
    return make_pattern<ranged<belt_hold>>();
}
BuildResult make_spinning_top() {
    return make_pattern<ranged<spinning_top>>();
}
BuildResult make_high_wave() {
    return make_pattern<ranged<high_wave>>();
}
// Declared warm-up 5: bars 1 to 5 only fill the window of ranges.
BuildResult make_long_line() {
    return make_pattern<long_line, 5>();
}
BuildResult make_short_line() {
    return make_pattern<short_line, 5>();
}

}  // namespace zentak::core::candlesticks
