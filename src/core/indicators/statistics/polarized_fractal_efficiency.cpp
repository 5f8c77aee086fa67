// Polarized fractal efficiency: the straight distance between the newest
// value and the one n steps back (one unit of time per step) over the length
// of the path between them, signed by direction, in percent and smoothed by
// an exponential average of period b.
#include <cmath>

#include "core/indicators/statistics/path_length.hpp"
#include "core/indicators/statistics/statistics.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::statistics {
namespace {

class PolarizedFractalEfficiency {
  public:
    PolarizedFractalEfficiency(std::size_t n, std::size_t smoothing)
        : prices_(n + 1), path_(n), n_(double(n)), smoothed_(smoothing) {}

    std::optional<double> step(double x) {
        if (prices_.size() > 0) {
            const double d = x - prices_.back();
            path_.push(std::sqrt(std::fma(d, d, 1.0)));
        }
        prices_.push(x);
        if (!prices_.full()) return std::nullopt;
        const double l = x - prices_.front();
        const double sign = l > 0.0 ? 100.0 : (l < 0.0 ? -100.0 : 0.0);
        const double raw = std::sqrt(std::fma(l, l, n_ * n_)) * sign / path_.sum();
        if (!std::isfinite(raw)) return std::nullopt;
        return smoothed_.update(raw);
    }
    std::size_t warmup() const { return prices_.capacity() - 1 + smoothed_.period(); }

  private:
    CappedDeque<double> prices_;
    PathLength path_;
    double n_;
    Ema smoothed_;
};

}  // namespace

BuildResult make_polarized_fractal_efficiency(std::size_t period, std::size_t smoothing) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    if (const auto error = check_period(smoothing)) return std::unexpected(*error);
    return make_scalar<PolarizedFractalEfficiency>(period, smoothing);
}

}  // namespace zentak::core::statistics
