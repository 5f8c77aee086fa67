// Kelly criterion: the fraction to stake given the window's win rate and the
// ratio of its average gain to its average loss.
#include "core/indicators/risk/risk.hpp"
#include "core/indicators/risk/win_loss.hpp"
#include "core/primitives/window_figure.hpp"

namespace zentak::core::risk {
namespace {

struct Kelly {
    double operator()(const CappedDeque<double>& returns) const {
        const WinLoss w(returns);
        const double win_rate = double(w.wins) / double(returns.size());
        if (w.losing == 0) return win_rate;
        if (w.wins == 0) return -1.0;
        return win_rate - (1.0 - win_rate) / w.average_ratio();
    }
};

}  // namespace

BuildResult make_kelly_criterion(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<WindowFigure<Kelly>>(period, Kelly{});
}

}  // namespace zentak::core::risk
