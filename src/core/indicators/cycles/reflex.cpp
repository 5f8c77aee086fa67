// Reflex: how far the smoothed close lies from the straight line through the
// window's ends, averaged over the window and normalised by its own power.
#include "core/indicators/cycles/cycles.hpp"
#include "core/indicators/cycles/flex.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::cycles {
namespace {

struct ReflexSum {
    // Σ_{i=1..n} (f + i·slope − f(t−i)), slope = (f(t−n) − f)/n.
    double operator()(const CappedDeque<double>& window, double n) const {
        const std::size_t newest = window.size() - 1;
        const double f = window[newest];
        const double slope = (window.front() - f) / n;
        double sum = 0.0;
        for (std::size_t i = 1; i <= newest; ++i) sum += f + double(i) * slope - window[newest - i];
        return sum;
    }
};

}  // namespace

BuildResult make_reflex(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<FlexOscillator<ReflexSum>>(period);
}

}  // namespace zentak::core::cycles
