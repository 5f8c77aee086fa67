// Kaufman adaptive moving average: the smoothing constant follows the
// efficiency ratio (net move over path length) of the last er_period changes.
#include <cmath>
#include <span>

#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/primitives/capped_deque.hpp"
#include "core/primitives/column_run.hpp"

namespace zentak::core::moving_averages {
namespace {

class Kama {
  public:
    Kama(std::size_t er_period, std::size_t fast, std::size_t slow)
        : window_(er_period + 1),
          fast_sc_(2.0 / (double(fast) + 1.0)),
          slow_sc_(2.0 / (double(slow) + 1.0)) {}

    std::optional<double> step(double x) {
        window_.push(x);
        if (!window_.full()) return std::nullopt;
        const double oldest = window_.front();
        double volatility = 0.0;
        double previous = oldest;
        window_.for_each([&](double v) {
            volatility += std::fabs(v - previous);
            previous = v;
        });
        const double prev = has_value_ ? value_ : oldest;
        value_ = next(x, oldest, volatility, prev);
        has_value_ = true;
        return value_;
    }
    std::size_t warmup() const { return window_.capacity(); }

    // step(x[i]) for every i; once the window holds only values of x, it is
    // read from x, and the ring takes the last window at the end.
    std::optional<std::size_t> run_closes(std::span<const double> x, double* out) {
        const std::size_t n = window_.capacity();
        std::optional<std::size_t> last;
        std::size_t i = step_rows(x, n, out, last, [this](double v) { return step(v); });
        if (i == x.size()) return last;
        double value = value_;  // a value exists once the window was full
        for (; i < x.size(); ++i) {
            const double* window = x.data() + (i + 1 - n);
            double volatility = 0.0;
            double previous = window[0];
            for (std::size_t k = 0; k < n; ++k) {
                volatility += std::fabs(window[k] - previous);
                previous = window[k];
            }
            value = next(x[i], window[0], volatility, value);
            out[i] = value;
        }
        value_ = value;
        for (std::size_t k = x.size() - n; k < x.size(); ++k) window_.push(x[k]);
        return x.size() - 1;
    }

  private:
    // The average after x, from the window's oldest value, its path length
    // and the previous average.
    double next(double x, double oldest, double volatility, double prev) const {
        const double direction = std::fabs(x - oldest);
        const double er = volatility != 0.0 ? direction / volatility : 0.0;
        const double root = (fast_sc_ - slow_sc_) * er + slow_sc_;
        const double sc = root * root;
        return sc * (x - prev) + prev;
    }

    CappedDeque<double> window_;
    double fast_sc_;
    double slow_sc_;
    double value_ = 0.0;
    bool has_value_ = false;
};

}  // namespace

BuildResult make_kama(std::size_t er_period, std::size_t fast, std::size_t slow) {
    if (er_period == 0 || fast == 0 || slow == 0) return std::unexpected(CoreError::zero_period());
    if (fast >= slow) {
        return std::unexpected(
            CoreError::invalid_period("KAMA fast period must be strictly less than slow"));
    }
    // The window holds er_period + 1 values, so it gets the common upper limit.
    if (er_period > MAX_PERIOD) return std::unexpected(CoreError::invalid_period(PERIOD_TOO_LONG));
    return make_scalar<Kama>(er_period, fast, slow);
}

}  // namespace zentak::core::moving_averages
