// McGinley dynamic line: a self-adjusting average seeded with the mean of the
// first n values.
#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::moving_averages {
namespace {

// md ← md + (x − md)/((x/md)⁴·0.6·n), only while both x and md are positive.
struct McGinleyRule {
    double scale;

    explicit McGinleyRule(std::size_t n) : scale(double(n) * 0.6) {}
    double operator()(double x, double md) const {
        if (!(x > 0.0 && md > 0.0)) return md;
        const double q = x / md;
        const double r = q * q;
        return md + (x - md) / (r * r * scale);
    }
};

}  // namespace

BuildResult make_mcginley_dynamic(std::size_t period) {
    return make_primitive_member<SeededSmoother<McGinleyRule>>(period);
}

}  // namespace zentak::core::moving_averages
