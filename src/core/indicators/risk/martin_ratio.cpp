// Martin ratio: the window's mean return (a fraction) over the ulcer index
// (in percent) of its compounded equity.
#include <algorithm>
#include <cmath>

#include "core/indicators/risk/drawdowns.hpp"
#include "core/indicators/risk/risk.hpp"
#include "core/primitives/window_figure.hpp"

namespace zentak::core::risk {
namespace {

struct Martin {
    double operator()(const CappedDeque<double>& returns) const {
        double sum = 0.0;
        double squares = 0.0;
        // Starting the peak at 1.0 treats that level as a peak already reached, so equity below it
        // counts as a fall from the first return on.
        double peak = 1.0;
        for_each_equity(returns, [&](double r, double equity) {
            sum += r;
            peak = std::max(peak, equity);
            // Fall below the running peak in percent: peak 1.10 and equity 0.99 give 10.
            const double percent = 100.0 * (peak - equity) / peak;
            squares += percent * percent;
        });
        const auto n = double(returns.size());
        const double mean_square = squares / n;
        // No fall anywhere in the window leaves the ulcer index at 0; the ratio is then 0 instead
        // of a division by zero.
        if (mean_square == 0.0) return 0.0;
        // Mean return as a fraction over the ulcer index in percent: a mean of 0.01 over an index
        // of 2 gives 0.005.
        return sum / n / std::sqrt(mean_square);
    }
};

}  // namespace

BuildResult make_martin_ratio(std::size_t period) {
    if (const auto error = check_period_at_least(period, 2, "martin ratio needs period >= 2")) {
        return std::unexpected(*error);
    }
    return make_scalar<WindowFigure<Martin>>(period, Martin{});
}

}  // namespace zentak::core::risk
