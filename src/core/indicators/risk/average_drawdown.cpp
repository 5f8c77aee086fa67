// Average drawdown: the mean depth of the drawdown episodes of the window's
// levels, an episode still open included.
#include "core/indicators/risk/drawdowns.hpp"
#include "core/indicators/risk/risk.hpp"
#include "core/primitives/window_figure.hpp"

namespace zentak::core::risk {
namespace {

struct AverageDrawdown {
    double operator()(const CappedDeque<double>& levels) const {
        Episodes episodes(levels.front());
        levels.for_each([&](double x) { episodes.add(x); });
        episodes.finish();
        if (episodes.count() == 0) return 0.0;
        return episodes.depth_sum() / double(episodes.count());
    }
};

}  // namespace

BuildResult make_average_drawdown(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<WindowFigure<AverageDrawdown>>(period, AverageDrawdown{});
}

}  // namespace zentak::core::risk
