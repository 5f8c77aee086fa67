// Harmonic patterns: five alternating pivots X, A, B, C, D whose legs stand
// in fixed Fibonacci ratios. The patterns differ only in their ratios, so
// each is a row of one table read by one matcher.
#include <cmath>
#include <span>

#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/swing_pattern.hpp"

namespace zentak::core::chart_patterns {
namespace {

enum Point : std::size_t { X, A, B, C, D };

// |(to − from)/(over_to − over_from)| must lie in [lo, hi].
struct LegRatio {
    Point from;
    Point to;
    Point over_from;
    Point over_to;
    double lo;
    double hi;
};

constexpr LegRatio ab_xa(double lo, double hi) {
    return {A, B, X, A, lo, hi};
}
constexpr LegRatio bc_ab(double lo, double hi) {
    return {B, C, A, B, lo, hi};
}
constexpr LegRatio cd_bc(double lo, double hi) {
    return {C, D, B, C, lo, hi};
}
constexpr LegRatio ad_xa(double lo, double hi) {
    return {A, D, X, A, lo, hi};
}

constexpr LegRatio GARTLEY[]{ab_xa(0.55, 0.7), bc_ab(0.382, 0.886), cd_bc(1.13, 1.618),
                             ad_xa(0.74, 0.84)};
constexpr LegRatio BAT[]{ab_xa(0.382, 0.5), bc_ab(0.382, 0.886), cd_bc(1.618, 2.618),
                         ad_xa(0.84, 0.93)};
constexpr LegRatio BUTTERFLY[]{ab_xa(0.74, 0.84), bc_ab(0.382, 0.886), cd_bc(1.618, 2.618),
                               ad_xa(1.27, 1.618)};
constexpr LegRatio CRAB[]{ab_xa(0.382, 0.618), bc_ab(0.382, 0.886), cd_bc(2.24, 3.618),
                          ad_xa(1.55, 1.65)};
constexpr LegRatio SHARK[]{ab_xa(1.13, 1.618), bc_ab(1.618, 2.24), cd_bc(0.382, 0.886),
                           ad_xa(0.886, 1.13)};
// The cypher measures C and D against X: XC over XA, then CD over XC.
constexpr LegRatio CYPHER[]{
    ab_xa(0.382, 0.618), {X, C, X, A, 1.272, 1.414}, {C, D, X, C, 0.74, 0.83}};

// Matches when every ratio lies in its window; a zero leg gives an infinite
// or NaN ratio, which lies in none. Bullish when D is a swing low.
class Harmonic {
  public:
    explicit Harmonic(std::span<const LegRatio> ratios) : ratios_(ratios) {}

    double operator()(const PivotList<5>& p) const {
        for (const LegRatio& r : ratios_) {
            const double ratio =
                (p[r.to].price - p[r.from].price) / (p[r.over_to].price - p[r.over_from].price);
            if (!within(std::fabs(ratio), r.lo, r.hi)) return 0.0;
        }
        return by(p[D]);
    }

  private:
    std::span<const LegRatio> ratios_;
};

BuildResult make_harmonic(std::span<const LegRatio> ratios) {
    return make_bar<SwingPattern<5, Harmonic>>(Harmonic(ratios));
}

}  // namespace

BuildResult make_gartley() {
    return make_harmonic(GARTLEY);
}
BuildResult make_bat() {
    return make_harmonic(BAT);
}
BuildResult make_butterfly() {
    return make_harmonic(BUTTERFLY);
}
BuildResult make_crab() {
    return make_harmonic(CRAB);
}
BuildResult make_shark() {
    return make_harmonic(SHARK);
}
BuildResult make_cypher() {
    return make_harmonic(CYPHER);
}

}  // namespace zentak::core::chart_patterns
