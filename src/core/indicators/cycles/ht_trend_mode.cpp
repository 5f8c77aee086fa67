// Hilbert trend mode: 1 while the market trends, 0 while it cycles. A cycle
// is seen when the phase advances at the cycle's own rate and the sine has
// crossed its lead less than half a cycle ago; a trend when the smoothed
// price strays 1.5% from the trendline.
#include <cmath>
#include <cstdint>

#include "core/indicators/cycles/cycles.hpp"
#include "core/indicators/cycles/hilbert_core.hpp"

namespace zentak::core::cycles {
namespace {

class HtTrendMode {
  public:
    std::optional<double> step(double x) {
        core_.update(x);
        if (core_.count() < HilbertCore::PERIOD_FROM) return std::nullopt;
        const double trend = trend_of_update();
        if (core_.count() < HilbertCore::REPORT_FROM) return std::nullopt;
        return trend;
    }
    std::size_t warmup() const { return HilbertCore::REPORT_FROM; }

  private:
    // Runs on every update once the period exists, so the crossing count and
    // the trendline are current when the first value is due.
    double trend_of_update() {
        const double smooth_period = core_.smooth_period();
        const auto [phase, cycle] = cycle_phase(core_);
        double trend = 1.0;

        const double sine = std::sin(phase * DEGREE);
        const double lead = std::sin((phase + 45.0) * DEGREE);
        if ((sine < lead && sine_ >= lead_) || (sine > lead && sine_ <= lead_)) {
            days_in_trend_ = 0;
            trend = 0.0;
        }
        ++days_in_trend_;
        if (double(days_in_trend_) < 0.5 * smooth_period) trend = 0.0;

        // 241.20000000000002 is 0.67·360 as the product rounds.
        const double advance = phase - phase_;
        if (smooth_period != 0.0 && advance > 241.20000000000002 / smooth_period &&
            advance < 540.0 / smooth_period) {
            trend = 0.0;
        }

        double sum = 0.0;
        for (std::size_t j = 0; j < cycle; ++j) sum += core_.raw(j);
        const double mean = sum / double(cycle);
        const double trendline =
            (4.0 * mean + 3.0 * means_[0] + 2.0 * means_[1] + means_[2]) / 10.0;
        means_ = {mean, means_[0], means_[1]};
        if (trendline != 0.0 && std::fabs((core_.smooth(0) - trendline) / trendline) >= 0.015) {
            trend = 1.0;
        }

        sine_ = sine;
        lead_ = lead;
        phase_ = phase;
        return trend;
    }

    HilbertCore core_;
    double sine_ = 0.0;
    double lead_ = 0.0;
    double phase_ = 0.0;
    std::uint64_t days_in_trend_ = 0;
    std::array<double, 3> means_{};  // the three previous means, newest first
};

}  // namespace

BuildResult make_ht_trend_mode() {
    return make_scalar<HtTrendMode>();
}

}  // namespace zentak::core::cycles
