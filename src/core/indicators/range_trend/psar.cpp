// Parabolic stop and reverse.
#include "core/indicators/range_trend/parabolic_sar.hpp"
#include "core/indicators/range_trend/range_trend.hpp"

namespace zentak::core::range_trend {
namespace {

class Psar {
  public:
    // Start value and reversal offset are both 0, and the same factors serve the long and the
    // short side.
    explicit Psar(Acceleration acceleration) : sar_(0.0, 0.0, acceleration, acceleration) {}

    std::optional<double> step(const Candle& bar) {
        const auto answer = sar_.update(bar);
        if (!answer) return std::nullopt;
        // Only the level is answered; the side is dropped, so long and short levels look alike
        // here.
        return answer->sar;
    }
    std::size_t warmup() const { return 2; }

  private:
    ParabolicSar sar_;
};

}  // namespace

BuildResult make_psar(double af_start, double acceleration_step, double af_max) {
    // The order test runs before the sign test, so 0.3 over 0.2 reports the order error.
    if (af_start > af_max) {
        return std::unexpected(CoreError::invalid_period("af_start must be <= af_max"));
    }
    // A negative factor moves the stop away from the price, without bound.
    if (af_start < 0.0 || acceleration_step < 0.0 || af_max < 0.0) {
        return std::unexpected(CoreError::invalid_period("acceleration factors must be >= 0"));
    }
    // Zero is accepted for every factor here, whereas make_sar_ext refuses any factor that is not
    // positive.
    return make_bar<Psar>(Acceleration{af_start, acceleration_step, af_max});
}

}  // namespace zentak::core::range_trend
