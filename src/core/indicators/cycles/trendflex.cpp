// Trendflex: how far the smoothed close lies above its own past values,
// averaged over the window and normalised by its own power.
#include "core/indicators/cycles/cycles.hpp"
#include "core/indicators/cycles/flex.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::cycles {
namespace {

struct TrendflexSum {
    // Σ_{i=1..n} (f − f(t−i)).
    double operator()(const CappedDeque<double>& window, double) const {
        const std::size_t newest = window.size() - 1;
        const double f = window[newest];
        double sum = 0.0;
        for (std::size_t i = 1; i <= newest; ++i) sum += f - window[newest - i];
        return sum;
    }
};

}  // namespace

BuildResult make_trendflex(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<FlexOscillator<TrendflexSum>>(period);
}

}  // namespace zentak::core::cycles
