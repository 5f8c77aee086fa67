// Width of the Bollinger bands over their middle line (a plain ratio); 0 when
// the middle is 0.
#include "core/indicators/statistics/statistics.hpp"
#include "core/primitives/bollinger_core.hpp"

namespace zentak::core::statistics {
namespace {

class BollingerBandwidth {
  public:
    BollingerBandwidth(std::size_t n, double k) : bands_(n, k) {}

    std::optional<double> step(double x) {
        const auto b = bands_.update(x);
        if (!b) return std::nullopt;
        return b->middle == 0.0 ? 0.0 : (b->upper - b->lower) / b->middle;
    }
    std::size_t warmup() const { return bands_.period(); }

  private:
    BollingerCore bands_;
};

}  // namespace

BuildResult make_bollinger_bandwidth(std::size_t period, double multiplier) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    if (!(multiplier > 0.0)) return std::unexpected(CoreError::non_positive_multiplier());
    return make_scalar<BollingerBandwidth>(period, multiplier);
}

}  // namespace zentak::core::statistics
