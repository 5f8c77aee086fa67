// Projection oscillator: where the close sits between the projection bands,
// in percent; 50 when the bands meet.
#include "core/indicators/bands/projection_bands.hpp"
#include "core/indicators/bar_oscillators/bar_oscillators.hpp"

namespace zentak::core::bar_oscillators {
namespace {

class ProjectionOscillator {
  public:
    explicit ProjectionOscillator(std::size_t n) : bands_(n) {}

    std::optional<double> step(const Candle& bar) {
        const auto bands = bands_.step(bar);
        if (!bands) return std::nullopt;
        // The builder reads the upper band from index 0 and the lower band from index 2 of the
        // bands' output.
        const double upper = (*bands)[0];
        const double lower = (*bands)[2];
        // Bands that meet would leave the division by zero, so the midpoint of the range is
        // returned instead.
        if (upper == lower) return 50.0;
        // With the lower band at 90, the upper at 110 and the close at 105, the value is 100 · 15
        // / 20 = 75.
        return 100.0 * (bar.close - lower) / (upper - lower);
    }
    std::size_t warmup() const { return bands_.warmup(); }

  private:
    bands::ProjectionBands bands_;
};

}  // namespace

BuildResult make_projection_oscillator(std::size_t period) {
    // A period below 2 is refused with this message before any bands are built.
    if (const auto error = check_period_at_least(period, 2, "projection bands need period >= 2")) {
        return std::unexpected(*error);
    }
    return make_bar<ProjectionOscillator>(period);
}

}  // namespace zentak::core::bar_oscillators
