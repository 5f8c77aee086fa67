// Roofing filter: a one-pole high-pass of hp_period takes out the trend, a
// super smoother of lp_period the noise; the band between them remains.
#include "core/indicators/cycles/cycles.hpp"
#include "core/indicators/cycles/filters.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::cycles {
namespace {

class RoofingFilter {
  public:
    RoofingFilter(std::size_t lp_period, std::size_t hp_period)
        : highpass_(FirstOrderHighpass::of_period(double(hp_period))),
          smoother_(SuperSmootherFilter::of_period(double(lp_period))) {}

    std::optional<double> step(double x) { return smoother_.update(highpass_.update(x)); }
    std::size_t warmup() const { return 1; }

  private:
    FirstOrderHighpass highpass_;
    SuperSmootherFilter smoother_;
};

}  // namespace

BuildResult make_roofing_filter(std::size_t lp_period, std::size_t hp_period) {
    // Both periods are held to the common limit, the high-pass one as well.
    if (const auto error = check_period_pair(lp_period, hp_period,
                                             "lp_period must be strictly less than hp_period")) {
        return std::unexpected(*error);
    }
    return make_scalar<RoofingFilter>(lp_period, hp_period);
}

}  // namespace zentak::core::cycles
