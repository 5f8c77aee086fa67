// Initial balance: the high and low of the first n bars, answered on every
// bar (the range so far while it forms).
#include "core/indicators/profiles/opening_bars.hpp"
#include "core/indicators/profiles/profiles.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::profiles {
namespace {

class InitialBalance {
  public:
    static constexpr auto fields = HIGH_LOW_OUTPUTS;

    explicit InitialBalance(std::size_t n) : range_(n) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        range_.update(bar);
        return std::array{range_.high(), range_.low()};
    }
    std::size_t warmup() const { return 1; }

  private:
    OpeningBars range_;
};

}  // namespace

BuildResult make_initial_balance(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<InitialBalance>(period);
}

}  // namespace zentak::core::profiles
