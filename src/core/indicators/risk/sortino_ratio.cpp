// Sortino ratio: the window's mean excess over a target per unit of downside
// deviation (returns below the target only, divided by the whole count).
#include <cmath>

#include "core/indicators/risk/risk.hpp"
#include "core/primitives/window_figure.hpp"

namespace zentak::core::risk {
namespace {

struct Sortino {
    double target;

    double operator()(const CappedDeque<double>& returns) const {
        double sum = 0.0;
        double downside = 0.0;
        returns.for_each([&](double r) {
            sum += r;
            // 0 for the other returns, which leaves the sum as it was.
            const double d = r < target ? r - target : 0.0;
            downside += d * d;
        });
        const auto n = double(returns.size());
        downside /= n;
        if (downside == 0.0) return 0.0;
        return (sum / n - target) / std::sqrt(downside);
    }
};

}  // namespace

BuildResult make_sortino_ratio(std::size_t period, double target) {
    if (const auto error = check_period_at_least(period, 2, "sortino ratio needs period >= 2")) {
        return std::unexpected(*error);
    }
    return make_scalar<WindowFigure<Sortino>>(period, Sortino{target});
}

}  // namespace zentak::core::risk
