// Sterling ratio: the window's mean return over the average depth of the
// drawdown episodes of its compounded equity.
#include "core/indicators/risk/drawdowns.hpp"
#include "core/indicators/risk/risk.hpp"
#include "core/primitives/window_figure.hpp"

namespace zentak::core::risk {
namespace {

struct Sterling {
    double operator()(const CappedDeque<double>& returns) const {
        double sum = 0.0;
        Episodes episodes(1.0);
        for_each_equity(returns, [&](double r, double equity) {
            sum += r;
            episodes.add(equity);
        });
        episodes.finish();
        if (episodes.count() == 0) return 0.0;
        const double average = episodes.depth_sum() / double(episodes.count());
        if (!(average > 0.0)) return 0.0;
        return sum / double(returns.size()) / average;
    }
};

}  // namespace

BuildResult make_sterling_ratio(std::size_t period) {
    if (const auto error = check_period_at_least(period, 2, "sterling ratio needs period >= 2")) {
        return std::unexpected(*error);
    }
    return make_scalar<WindowFigure<Sterling>>(period, Sterling{});
}

}  // namespace zentak::core::risk
