// Burke ratio: the window's mean return over the root of the summed squared
// depths of the drawdown episodes of its compounded equity.
#include <cmath>

#include "core/indicators/risk/drawdowns.hpp"
#include "core/indicators/risk/risk.hpp"
#include "core/primitives/window_figure.hpp"

namespace zentak::core::risk {
namespace {

struct Burke {
    double operator()(const CappedDeque<double>& returns) const {
        double sum = 0.0;
        Episodes episodes(1.0);
        for_each_equity(returns, [&](double r, double equity) {
            sum += r;
            episodes.add(equity);
        });
        episodes.finish();
        const double squares = episodes.depth_square_sum();
        if (!(squares > 0.0)) return 0.0;
        return sum / double(returns.size()) / std::sqrt(squares);
    }
};

}  // namespace

BuildResult make_burke_ratio(std::size_t period) {
    if (const auto error = check_period_at_least(period, 2, "burke ratio needs period >= 2")) {
        return std::unexpected(*error);
    }
    return make_scalar<WindowFigure<Burke>>(period, Burke{});
}

}  // namespace zentak::core::risk
