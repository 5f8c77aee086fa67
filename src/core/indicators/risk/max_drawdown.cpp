// Maximum drawdown: the largest fall of a level below the running peak of the
// window, as a fraction of that peak.
#include "core/indicators/risk/drawdowns.hpp"
#include "core/indicators/risk/risk.hpp"
#include "core/primitives/window_figure.hpp"

namespace zentak::core::risk {
namespace {

struct MaxDrawdown {
    double operator()(const CappedDeque<double>& levels) const {
        LargestDrawdown drawdown(levels.front());
        levels.for_each([&](double x) { drawdown.add(x); });
        return drawdown.value();
    }
};

}  // namespace

BuildResult make_max_drawdown(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<WindowFigure<MaxDrawdown>>(period, MaxDrawdown{});
}

}  // namespace zentak::core::risk
