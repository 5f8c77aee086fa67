// Profit factor: the window's summed gains over its summed losses.
#include <limits>

#include "core/indicators/risk/risk.hpp"
#include "core/indicators/risk/win_loss.hpp"
#include "core/primitives/window_figure.hpp"

namespace zentak::core::risk {
namespace {

struct ProfitFactor {
    double operator()(const CappedDeque<double>& returns) const {
        const WinLoss w(returns);
        // With no negative return the factor is infinite if any return is positive, and 1.0 for a
        // window of zeros.
        if (w.losing == 0) return w.wins > 0 ? std::numeric_limits<double>::infinity() : 1.0;
        // Summed gains over summed loss magnitudes, with no counts involved: {0.05, -0.02, -0.03}
        // gives 0.05 / 0.05 = 1.
        return w.gains / w.losses;
    }
};

}  // namespace

BuildResult make_profit_factor(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<WindowFigure<ProfitFactor>>(period, ProfitFactor{});
}

}  // namespace zentak::core::risk
