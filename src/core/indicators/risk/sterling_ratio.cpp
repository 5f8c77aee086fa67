// Sterling ratio: the window's mean return over the average depth of the
// drawdown episodes of its compounded equity.
#include "core/indicators/risk/drawdowns.hpp"
#include "core/indicators/risk/risk.hpp"
#include "core/primitives/window_figure.hpp"

namespace zentak::core::risk {
namespace {

struct Sterling {
    double operator()(const CappedDeque<double>& returns) const {
        const ReturnEpisodes r(returns);
        if (r.episodes.count() == 0) return 0.0;
        const double average = r.episodes.depth_sum() / double(r.episodes.count());
        if (!(average > 0.0)) return 0.0;
        return r.mean / average;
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
