// Parabolic stop and reverse with a chosen start, an offset on each reversal
// and separate factors per side; the level is negative while short.
#include "core/indicators/range_trend/parabolic_sar.hpp"
#include "core/indicators/range_trend/range_trend.hpp"

namespace zentak::core::range_trend {
namespace {

class SarExt {
  public:
    // Start and offset go straight to ParabolicSar; the two Acceleration sets hold the long and
    // the short factors.
    SarExt(double start, double offset, Acceleration long_side, Acceleration short_side)
        : sar_(start, offset, long_side, short_side) {}

    std::optional<double> step(const Candle& bar) {
        const auto answer = sar_.update(bar);
        if (!answer) return std::nullopt;
        // The sign carries the side: a short level of 105 comes out as −105, so with positive
        // prices a negative answer marks a short position.
        return answer->long_position ? answer->sar : -answer->sar;
    }
    std::size_t warmup() const { return 2; }

  private:
    ParabolicSar sar_;
};

// Rejects zero, negatives, NaN and both infinities, since NaN fails isfinite.
bool positive_factor(double v) {
    return std::isfinite(v) && v > 0.0;
}

}  // namespace

BuildResult make_sar_ext(double start_value, double offset_on_reverse, double long_initial,
                         double long_step, double long_maximum, double short_initial,
                         double short_step, double short_maximum) {
    // The start may be any finite value, zero or negative included; the offset must be finite and
    // at least 0. Both failures report the same error as a bad factor.
    if (!std::isfinite(start_value) || !std::isfinite(offset_on_reverse) ||
        offset_on_reverse < 0.0) {
        return std::unexpected(CoreError::non_positive_multiplier());
    }
    for (const double factor :
         {long_initial, long_step, long_maximum, short_initial, short_step, short_maximum}) {
        if (!positive_factor(factor)) return std::unexpected(CoreError::non_positive_multiplier());
    }
    // Only the initial factor is held to the maximum; the step is not compared with it.
    if (long_initial > long_maximum || short_initial > short_maximum) {
        return std::unexpected(CoreError::invalid_period("acceleration init must be <= max"));
    }
    return make_bar<SarExt>(start_value, offset_on_reverse,
                            Acceleration{long_initial, long_step, long_maximum},
                            Acceleration{short_initial, short_step, short_maximum});
}

}  // namespace zentak::core::range_trend
