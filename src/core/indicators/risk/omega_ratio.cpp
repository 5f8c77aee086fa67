// Omega ratio: the window's gains above a threshold over its losses below it.
#include <limits>

#include "core/indicators/risk/risk.hpp"
#include "core/primitives/window_figure.hpp"

namespace zentak::core::risk {
namespace {

// The threshold is fixed when the member is built; each call rescans the whole window.
struct Omega {
    double threshold;

    double operator()(const CappedDeque<double>& returns) const {
        double gains = 0.0;
        double losses = 0.0;
        returns.for_each([&](double r) {
            // A return exactly at the threshold adds to neither sum.
            gains += r > threshold ? r - threshold : 0.0;
            losses += r < threshold ? threshold - r : 0.0;
        });
        // With nothing below the threshold the ratio is infinite if anything lies above it, and
        // 1.0 when every return equals it.
        if (losses == 0.0) return gains > 0.0 ? std::numeric_limits<double>::infinity() : 1.0;
        // Threshold 0 and {0.03, -0.01, 0.01} give 0.04 / 0.01 = 4.
        return gains / losses;
    }
};

}  // namespace

BuildResult make_omega_ratio(std::size_t period, double threshold) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<WindowFigure<Omega>>(period, Omega{threshold});
}

}  // namespace zentak::core::risk
