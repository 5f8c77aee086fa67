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
        const ReturnEpisodes r(returns);
        const double squares = r.episodes.depth_square_sum();
        if (!(squares > 0.0)) return 0.0;
        return r.mean / std::sqrt(squares);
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
