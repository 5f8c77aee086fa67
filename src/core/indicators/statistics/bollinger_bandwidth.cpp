// Width of the Bollinger bands over their middle line (a plain ratio); 0 when
// the middle is 0.
#include "core/indicators/statistics/bands_member.hpp"
#include "core/indicators/statistics/statistics.hpp"

namespace zentak::core::statistics {
namespace {

struct BollingerBandwidth {
    double operator()(const Bands& b, double) const {
        return b.middle == 0.0 ? 0.0 : (b.upper - b.lower) / b.middle;
    }
};

}  // namespace

BuildResult make_bollinger_bandwidth(std::size_t period, double multiplier) {
    return make_bands_member<BollingerBandwidth>(period, multiplier);
}

}  // namespace zentak::core::statistics
