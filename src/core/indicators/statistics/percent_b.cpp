// Position of the newest value within the Bollinger bands: 0 at the lower
// band, 1 at the upper; 0.5 when the bands meet.
#include "core/indicators/statistics/bands_member.hpp"
#include "core/indicators/statistics/statistics.hpp"

namespace zentak::core::statistics {
namespace {

struct PercentB {
    double operator()(const Bands& b, double x) const {
        return b.upper == b.lower ? 0.5 : (x - b.lower) / (b.upper - b.lower);
    }
};

}  // namespace

BuildResult make_percent_b(std::size_t period, double multiplier) {
    return make_bands_member<PercentB>(period, multiplier);
}

}  // namespace zentak::core::statistics
