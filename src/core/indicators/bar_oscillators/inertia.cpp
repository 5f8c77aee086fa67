// Inertia: the least-squares line of the last r values of the relative
// volatility index of the closes, at its newest point.
#include "core/indicators/bar_oscillators/bar_oscillators.hpp"
#include "core/indicators/return_volatility/rvi_volatility.hpp"
#include "core/primitives/shifted_sums.hpp"

namespace zentak::core::bar_oscillators {
namespace {

class Inertia {
  public:
    Inertia(std::size_t n, std::size_t r) : rvi_(n), line_(r), newest_(double(r - 1)) {}

    std::optional<double> step(const Candle& bar) {
        const auto rvi = rvi_.step(bar.close);
        if (!rvi || !line_.update(*rvi)) return std::nullopt;
        return line_.fitted_at(newest_);
    }
    std::size_t warmup() const { return rvi_.warmup() + line_.window().capacity() - 1; }

  private:
    return_volatility::RviVolatility rvi_;
    RegressionWindow line_;
    double newest_;  // the abscissa of the newest point, r − 1
};

}  // namespace

BuildResult make_inertia(std::size_t rvi_period, std::size_t regression_length) {
    if (rvi_period == 0 || regression_length == 0) {
        return std::unexpected(CoreError::zero_period());
    }
    if (const auto error = check_period_at_least(rvi_period, 2, "RVI period must be >= 2")) {
        return std::unexpected(*error);
    }
    if (const auto error =
            check_period_at_least(regression_length, 2, "linear regression needs period >= 2")) {
        return std::unexpected(*error);
    }
    return make_bar<Inertia>(rvi_period, regression_length);
}

}  // namespace zentak::core::bar_oscillators
