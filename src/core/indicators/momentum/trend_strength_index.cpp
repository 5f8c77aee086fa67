// Trend strength index: the squared correlation of the window against time,
// carrying the sign of the slope.
#include <cmath>

#include "core/indicators/momentum/momentum.hpp"
#include "core/primitives/capped_deque.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::momentum {
namespace {

class TrendStrengthIndex {
  public:
    explicit TrendStrengthIndex(std::size_t n) : window_(n), n_(double(n)) {}

    std::optional<double> step(double x) {
        window_.push(x);
        if (!window_.full()) return std::nullopt;
        // The abscissa sums are constants, summed once the window first fills
        // (not at construction, so a long period costs nothing until then).
        if (!has_time_sums_) {
            double st = 0.0;
            double stt = 0.0;
            for (std::size_t t = 0; t < window_.capacity(); ++t) {
                st += double(t);
                stt += double(t) * double(t);
            }
            st_ = st;
            sxx_ = std::fma(n_, stt, -(st * st));
            has_time_sums_ = true;
        }
        double total = 0.0;
        window_.for_each([&total](double v) { total += v; });
        const double mean = total / n_;
        double sd = 0.0;
        double sdd = 0.0;
        double sdt = 0.0;
        double t = 0.0;
        window_.for_each([&](double v) {
            const double d = v - mean;
            sd += d;
            sdd += d * d;
            sdt += t * d;
            t += 1.0;
        });
        const double syy = std::fma(n_, sdd, -(sd * sd));
        if (!(syy > 0.0)) return 0.0;
        const double sxy = std::fma(n_, sdt, -(st_ * sd));
        const double r2 = (sxy * sxy) / (syy * sxx_);
        return sxy < 0.0 ? -r2 : r2;
    }
    std::size_t warmup() const { return window_.capacity(); }

  private:
    CappedDeque<double> window_;
    double n_;
    double st_ = 0.0;
    double sxx_ = 0.0;
    bool has_time_sums_ = false;
};

}  // namespace

BuildResult make_trend_strength_index(std::size_t period) {
    if (const auto error =
            check_period_at_least(period, 2, "period must be >= 2 for a regression")) {
        return std::unexpected(*error);
    }
    return make_scalar<TrendStrengthIndex>(period);
}

}  // namespace zentak::core::momentum
