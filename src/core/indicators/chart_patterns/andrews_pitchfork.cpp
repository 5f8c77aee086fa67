// Andrews' pitchfork: a median line from the oldest of three alternating
// fractal pivots through the mid-point of the other two, with parallels
// through those two, read at the current bar.
#include <algorithm>

#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/fractals.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::chart_patterns {
namespace {

class AndrewsPitchfork {
  public:
    static constexpr auto fields = ANDREWS_PITCHFORK_OUTPUTS;

    explicit AndrewsPitchfork(std::size_t n) : pivots_(n), warmup_(2 * n + 1) {}

    std::optional<std::array<double, 3>> step(const Candle& bar) {
        pivots_.update(bar);
        const auto& p = pivots_.pivots();
        if (p.size() < 3) return std::nullopt;
        const double t0 = double(p[0].index);
        const double t1 = double(p[1].index);
        const double t2 = double(p[2].index);
        const double p0 = p[0].price;
        const double p1 = p[1].price;
        const double p2 = p[2].price;
        // The pivots lie on increasing bars, so the run is never zero.
        const double slope = (midpoint(p1, p2) - p0) / (midpoint(t1, t2) - t0);
        const double median = (double(pivots_.bars() - 1) - t0) * slope + p0;
        const double o1 = p1 - ((t1 - t0) * slope + p0);
        const double o2 = p2 - ((t2 - t0) * slope + p0);
        return std::array{median, median + std::max(o1, o2), median + std::min(o1, o2)};
    }
    std::size_t warmup() const { return warmup_; }

  private:
    FractalPivots<3> pivots_;
    std::size_t warmup_;
};

}  // namespace

BuildResult make_andrews_pitchfork(std::size_t strength) {
    if (const auto error = check_period(strength)) return std::unexpected(*error);
    return make_bar<AndrewsPitchfork>(strength);
}

}  // namespace zentak::core::chart_patterns
