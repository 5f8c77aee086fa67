// Bollinger bands: the mean of the last n closes with k population standard
// deviations either side, and the standard deviation itself.
#include "core/indicators/bands/bands.hpp"
#include "core/primitives/bollinger_core.hpp"

namespace zentak::core::bands {
namespace {

class BollingerBands {
  public:
    static constexpr auto fields = BOLLINGER_OUTPUTS;

    BollingerBands(std::size_t n, double k) : core_(n, k) {}

    std::optional<std::array<double, 4>> step(double x) {
        const auto b = core_.update(x);
        if (!b) return std::nullopt;
        return std::array{b->upper, b->middle, b->lower, b->sigma};
    }
    std::size_t warmup() const { return core_.period(); }

  private:
    BollingerCore core_;
};

}  // namespace

BuildResult make_bollinger_bands(std::size_t period, double multiplier) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    if (const auto error = check_multiplier(multiplier)) return std::unexpected(*error);
    return make_scalar<BollingerBands>(period, multiplier);
}

}  // namespace zentak::core::bands
