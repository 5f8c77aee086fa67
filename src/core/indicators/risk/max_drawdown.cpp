// Maximum drawdown: the largest fall of a level below the running peak of the
// window, as a fraction of that peak.
#include "core/indicators/risk/drawdowns.hpp"
#include "core/indicators/risk/risk.hpp"
#include "core/primitives/window_figure.hpp"

namespace zentak::core::risk {
namespace {

struct MaxDrawdown {
    double operator()(const CappedDeque<double>& levels) const {
        double largest = 0.0;
        for_each_under_peak(levels, [&](double peak, double x) {
            if (!(peak > 0.0)) return;
            const double dd = (peak - x) / peak;
            if (dd > largest) largest = dd;
        });
        return largest;
    }
};

}  // namespace

BuildResult make_max_drawdown(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<WindowFigure<MaxDrawdown>>(period, MaxDrawdown{});
}

}  // namespace zentak::core::risk
