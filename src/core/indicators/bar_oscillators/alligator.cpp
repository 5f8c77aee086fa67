// Alligator: three smoothed averages of the median price (jaw, teeth, lips).
#include "core/indicators/bar_oscillators/alligator_lines.hpp"
#include "core/indicators/bar_oscillators/bar_oscillators.hpp"
#include "core/indicators/bar_oscillators/periods.hpp"

namespace zentak::core::bar_oscillators {
namespace {

class Alligator {
  public:
    static constexpr auto fields = ALLIGATOR_OUTPUTS;

    Alligator(std::size_t jaw, std::size_t teeth, std::size_t lips) : lines_(jaw, teeth, lips) {}

    // Every bar feeds all three smoothers, so each one warms on its own period even before the
    // output appears.
    std::optional<std::array<double, 3>> step(const Candle& bar) { return lines_.update(bar); }
    // The longest of the three periods, since no output appears until all three lines have values.
    std::size_t warmup() const { return lines_.warmup(); }

  private:
    AlligatorLines lines_;
};

}  // namespace

BuildResult make_alligator(std::size_t jaw_period, std::size_t teeth_period,
                           std::size_t lips_period) {
    // Zero periods are refused before too-long ones, so a zero lips period with a too-long jaw
    // period reports the zero error.
    if (const auto error = check_periods({jaw_period, teeth_period, lips_period})) {
        return std::unexpected(*error);
    }
    return make_bar<Alligator>(jaw_period, teeth_period, lips_period);
}

}  // namespace zentak::core::bar_oscillators
