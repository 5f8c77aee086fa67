// Gator oscillator: the spread of the alligator's jaw and teeth above zero,
// and that of its teeth and lips below.
#include <cmath>

#include "core/indicators/bar_oscillators/alligator_lines.hpp"
#include "core/indicators/bar_oscillators/bar_oscillators.hpp"
#include "core/indicators/bar_oscillators/periods.hpp"

namespace zentak::core::bar_oscillators {
namespace {

class GatorOscillator {
  public:
    static constexpr auto fields = GATOR_OUTPUTS;

    GatorOscillator(std::size_t jaw, std::size_t teeth, std::size_t lips)
        : lines_(jaw, teeth, lips) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        const auto lines = lines_.update(bar);
        if (!lines) return std::nullopt;
        const auto [jaw, teeth, lips] = *lines;
        // The lower bar always carries the sign bit, so equal teeth and lips give −0.0.
        return std::array{std::fabs(jaw - teeth), -std::fabs(teeth - lips)};
    }
    std::size_t warmup() const { return lines_.warmup(); }

  private:
    AlligatorLines lines_;
};

}  // namespace

BuildResult make_gator_oscillator(std::size_t jaw_period, std::size_t teeth_period,
                                  std::size_t lips_period) {
    if (const auto error = check_periods({jaw_period, teeth_period, lips_period})) {
        return std::unexpected(*error);
    }
    return make_bar<GatorOscillator>(jaw_period, teeth_period, lips_period);
}

}  // namespace zentak::core::bar_oscillators
