// Opening range: the high and low of the first n bars, and how far each
// close stands from their midpoint.
#include "core/indicators/profiles/opening_bars.hpp"
#include "core/indicators/profiles/profiles.hpp"
#include "core/primitives/period.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::profiles {
namespace {

class OpeningRange {
  public:
    static constexpr auto fields = OPENING_RANGE_OUTPUTS;

    explicit OpeningRange(std::size_t n) : range_(n) {}

    std::optional<std::array<double, 3>> step(const Candle& bar) {
        range_.update(bar);
        return std::array{range_.high(), range_.low(),
                          bar.close - midpoint(range_.high(), range_.low())};
    }
    std::size_t warmup() const { return 1; }

  private:
    OpeningBars range_;
};

}  // namespace

BuildResult make_opening_range(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<OpeningRange>(period);
}

}  // namespace zentak::core::profiles
