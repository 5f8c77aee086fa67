// Gain/loss ratio: the window's average gain over its average loss.
#include <limits>

#include "core/indicators/risk/risk.hpp"
#include "core/indicators/risk/win_loss.hpp"
#include "core/primitives/window_figure.hpp"

namespace zentak::core::risk {
namespace {

// Each call scans the whole window once through WinLoss and compares its average positive return
// with its average loss magnitude.
struct GainLoss {
    double operator()(const CappedDeque<double>& returns) const {
        const WinLoss w(returns);
        // With no negative return the ratio is infinite if any return is positive, and 1.0 when
        // every return is exactly zero.
        if (w.losing == 0) return w.wins > 0 ? std::numeric_limits<double>::infinity() : 1.0;
        // Returning early here keeps average_ratio from dividing zero gains by zero wins;
        // otherwise {0.02, -0.01, 0.04} reaches it and gives 0.03 / 0.01 = 3.
        if (w.wins == 0) return 0.0;
        return w.average_ratio();
    }
};

}  // namespace

BuildResult make_gain_loss_ratio(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<WindowFigure<GainLoss>>(period, GainLoss{});
}

}  // namespace zentak::core::risk
