// Elder ray: the high and the low against the exponential average of the
// close (bull and bear power).
#include "core/indicators/bar_oscillators/bar_oscillators.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::bar_oscillators {
namespace {

class ElderRay {
  public:
    static constexpr auto fields = ELDER_RAY_OUTPUTS;

    explicit ElderRay(std::size_t n) : average_(n) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        const auto average = average_.update(bar.close);
        if (!average) return std::nullopt;
        return std::array{bar.high - *average, bar.low - *average};
    }
    std::size_t warmup() const { return average_.period(); }

  private:
    Ema average_;
};

}  // namespace

BuildResult make_elder_ray(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<ElderRay>(period);
}

}  // namespace zentak::core::bar_oscillators
