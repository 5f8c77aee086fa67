// Projection bands: each of the last n highs carried forward to the newest bar
// along the highs' regression slope, and the highest of them; the same for
// the lows with the lowest.
#include <algorithm>

#include "core/indicators/bands/bands.hpp"
#include "core/primitives/shifted_sums.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::bands {
namespace {

class ProjectionBands {
  public:
    static constexpr auto fields = BAND_OUTPUTS;

    explicit ProjectionBands(std::size_t n) : highs_(n), lows_(n), n_(n) {}

    std::optional<std::array<double, 3>> step(const Candle& bar) {
        highs_.update(bar.high);
        if (!lows_.update(bar.low)) return std::nullopt;
        const double upper = projected(highs_, [](double a, double b) { return std::max(a, b); });
        const double lower = projected(lows_, [](double a, double b) { return std::min(a, b); });
        return std::array{upper, midpoint(upper, lower), lower};
    }
    std::size_t warmup() const { return n_; }

  private:
    // The values moved to the newest abscissa along the slope of the shared
    // regression window, combined by `pick` from the oldest on.
    template <class Pick>
    double projected(const RegressionWindow& w, Pick pick) const {
        const double slope = w.slope();
        double ahead = double(n_ - 1);
        double best = w.window().front() + slope * ahead;
        w.window().for_each([&](double v) {
            best = pick(best, v + slope * ahead);
            ahead -= 1.0;
        });
        return best;
    }

    RegressionWindow highs_;
    RegressionWindow lows_;
    std::size_t n_;
};

}  // namespace

BuildResult make_projection_bands(std::size_t period) {
    if (const auto error = check_period_at_least(period, 2, "projection bands need period >= 2")) {
        return std::unexpected(*error);
    }
    return make_bar<ProjectionBands>(period);
}

}  // namespace zentak::core::bands
