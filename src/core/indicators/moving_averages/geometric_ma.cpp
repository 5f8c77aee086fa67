// Geometric moving average: exp of the mean logarithm of the last n positive
// values. The log sum is recomputed exactly every n accepted values.
#include <cmath>

#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::moving_averages {
namespace {

class GeometricMa {
  public:
    explicit GeometricMa(std::size_t n) : logs_(n, n), n_(double(n)) {}

    std::optional<double> step(double x) {
        // A logarithm exists only for positive values; others change nothing.
        if (!(x > 0.0)) return std::nullopt;
        logs_.push(std::log(x));
        if (!logs_.full()) return std::nullopt;
        return std::exp(logs_.sum() / n_);
    }
    std::size_t warmup() const { return logs_.period(); }

  private:
    WindowSum logs_;
    double n_;
};

}  // namespace

BuildResult make_geometric_ma(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<GeometricMa>(period);
}

}  // namespace zentak::core::moving_averages
