// Variable index dynamic average: an exponential average whose factor is
// scaled by |CMO|/100.
#include <cmath>

#include "core/indicators/momentum/cmo.hpp"
#include "core/indicators/moving_averages/moving_averages.hpp"

namespace zentak::core::moving_averages {
namespace {

class Vidya {
  public:
    Vidya(std::size_t period, std::size_t cmo_period)
        : cmo_(cmo_period), alpha_(2.0 / (double(period) + 1.0)) {}

    std::optional<double> step(double x) {
        const auto c = cmo_.step(x);
        if (!c) return std::nullopt;
        const double k = std::fabs(*c) / 100.0 * alpha_;
        const double prev = has_value_ ? value_ : x;
        value_ = (1.0 - k) * prev + k * x;
        has_value_ = true;
        return value_;
    }
    std::size_t warmup() const { return cmo_.warmup(); }

  private:
    momentum::Cmo cmo_;
    double alpha_;
    double value_ = 0.0;
    bool has_value_ = false;
};

}  // namespace

// The period only sets the factor, so it has no upper limit; the CMO period
// is a window length and has.
BuildResult make_vidya(std::size_t period, std::size_t cmo_period) {
    if (period == 0) return std::unexpected(CoreError::zero_period());
    if (const auto error = check_period(cmo_period)) return std::unexpected(*error);
    return make_scalar<Vidya>(period, cmo_period);
}

}  // namespace zentak::core::moving_averages
