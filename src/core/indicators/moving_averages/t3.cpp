// T3: a weighted combination of the last four of six chained exponential
// averages, the weights set by a volume factor v.
#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/primitives/ema_chain.hpp"

namespace zentak::core::moving_averages {
namespace {

class T3Mix {
  public:
    explicit T3Mix(double v) {
        const double v2 = v * v;
        const double v3 = v2 * v;
        c1_ = -v3;
        c2_ = 3.0 * v2 + 3.0 * v3;
        c3_ = -6.0 * v2 - 3.0 * v - 3.0 * v3;
        c4_ = 1.0 + 3.0 * v + v3 + 3.0 * v2;
    }

    double operator()(const std::array<double, 6>& e) const {
        return ((c2_ * e[4] + c1_ * e[5]) + c3_ * e[3]) + c4_ * e[2];
    }

  private:
    double c1_, c2_, c3_, c4_;
};

}  // namespace

BuildResult make_t3(std::size_t period, double volume_factor) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    if (!in_unit_interval(volume_factor)) {
        return std::unexpected(
            CoreError::invalid_period("T3 volume factor must be a finite value in [0.0, 1.0]"));
    }
    return make_scalar<ChainedAverage<6, T3Mix>>(period, T3Mix(volume_factor));
}

}  // namespace zentak::core::moving_averages
