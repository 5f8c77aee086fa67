// Candlestick patterns of four bars: k1 is the oldest, k4 the bar just
// received.
#include "core/indicators/candlesticks/candlesticks.hpp"
#include "core/indicators/candlesticks/pattern.hpp"
#include "core/indicators/candlesticks/shared_rules.hpp"

namespace zentak::core::candlesticks {
namespace {

// Three soldiers struck down by a black bar, or three crows by a white one.
double three_line_strike(const Bar& k1, const Bar& k2, const Bar& k3, const Bar& k4) {
    const double s = three_soldiers_or_crows(k1, k2, k3);
    return sign(all(s > 0.0, k4.black(), (k4.o > k3.c), (k4.c < k1.o)),
                all(s < 0.0, k4.white(), (k4.o < k3.c), (k4.c > k1.o)));
}

double hikkake_modified(const Bar& k1, const Bar& k2, const Bar& k3, const Bar& k4) {
    const bool insides = all(k2.inside(k1), k3.inside(k2));
    const double r2 = k2.range();
    return sign(all(insides, k2.c <= k2.l + 0.2 * r2, k4.lower_than(k3)),
                all(insides, k2.c >= k2.h - 0.2 * r2, k4.higher_than(k3)));
}

// A black bar with a range and both shadows within 5% of it.
bool black_marubozu(const Bar& k) {
    const double r = k.range();
    return all(k.black(), r > 0.0, k.upper() <= 0.05 * r, k.lower() <= 0.05 * r);
}

double concealing_baby_swallow(const Bar& k1, const Bar& k2, const Bar& k3, const Bar& k4) {
    return bullish(all(k1.black(), k2.black(), k3.black(), k4.black(), black_marubozu(k1),
                       black_marubozu(k2), (k3.o < k2.c), (k3.h > k2.c), (k4.o > k3.h),
                       (k4.c < k3.l)));
}

}  // namespace

BuildResult make_three_line_strike() {
    return make_pattern<three_line_strike>();
}
BuildResult make_hikkake_modified() {
    return make_pattern<hikkake_modified>();
}
BuildResult make_concealing_baby_swallow() {
    return make_pattern<concealing_baby_swallow>();
}

}  // namespace zentak::core::candlesticks
