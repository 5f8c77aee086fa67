// Position of the newest value within the Bollinger bands: 0 at the lower
// band, 1 at the upper; 0.5 when the bands meet.
#include "core/indicators/statistics/statistics.hpp"
#include "core/primitives/bollinger_core.hpp"

namespace zentak::core::statistics {
namespace {

class PercentB {
  public:
    PercentB(std::size_t n, double k) : bands_(n, k) {}

    std::optional<double> step(double x) {
        const auto b = bands_.update(x);
        if (!b) return std::nullopt;
        return b->upper == b->lower ? 0.5 : (x - b->lower) / (b->upper - b->lower);
    }
    std::size_t warmup() const { return bands_.period(); }

  private:
    BollingerCore bands_;
};

}  // namespace

BuildResult make_percent_b(std::size_t period, double multiplier) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    if (!(multiplier > 0.0)) return std::unexpected(CoreError::non_positive_multiplier());
    return make_scalar<PercentB>(period, multiplier);
}

}  // namespace zentak::core::statistics
