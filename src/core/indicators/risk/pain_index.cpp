// Pain index: the mean fall of the window's levels below their running peak,
// as fractions of the peak.
#include "core/indicators/risk/drawdowns.hpp"
#include "core/indicators/risk/risk.hpp"
#include "core/primitives/window_figure.hpp"

namespace zentak::core::risk {
namespace {

struct PainIndex {
    double operator()(const CappedDeque<double>& levels) const {
        double sum = 0.0;
        for_each_under_peak(levels, [&](double peak, double x) {
            if (peak > 0.0) sum += (peak - x) / peak;
        });
        return sum / double(levels.size());
    }
};

}  // namespace

BuildResult make_pain_index(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<WindowFigure<PainIndex>>(period, PainIndex{});
}

}  // namespace zentak::core::risk
