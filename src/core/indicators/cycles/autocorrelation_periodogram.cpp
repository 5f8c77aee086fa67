// Autocorrelation periodogram: the dominant cycle as the power-weighted mean
// of the periods whose autocorrelation spectrum is at least half the peak.
// An update costs O(max_period²): a Fourier sum over max_period lags for each
// of the periods between the two limits.
#include <cmath>
#include <vector>

#include "core/indicators/cycles/cycles.hpp"
#include "core/indicators/cycles/filters.hpp"
#include "core/primitives/capped_deque.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::cycles {
namespace {

// cos and sin of 2πj/P are tabled once when the table is small; larger
// spectra evaluate them as they go, with the same expression.
constexpr std::size_t TABLE_LIMIT = 65'536;

class AutocorrelationPeriodogram {
  public:
    AutocorrelationPeriodogram(std::size_t min_period, std::size_t max_period)
        : min_(min_period),
          max_(max_period),
          highpass_(FirstOrderHighpass::of_period(double(max_period))),
          smoother_(smoother_of_ten()),
          filtered_(max_period + 3) {
        if (periods() * lags() <= TABLE_LIMIT) {
            cos_.reserve(periods() * lags());
            sin_.reserve(periods() * lags());
            for (std::size_t p = min_; p <= max_; ++p) {
                for (std::size_t j = 3; j <= max_; ++j) {
                    cos_.push_back(std::cos(angle(j, p)));
                    sin_.push_back(std::sin(angle(j, p)));
                }
            }
        }
    }

    std::optional<double> step(double x) {
        filtered_.push(smoother_.update(highpass_.update(x)));
        if (!filtered_.full()) return std::nullopt;
        // Sized when the window first fills, so a long max_period costs
        // nothing until data arrives.
        if (power_.empty()) {
            correlation_.resize(max_ + 1);
            power_.assign(periods(), 0.0);
        }
        correlate();
        return dominant_cycle();
    }
    std::size_t warmup() const { return filtered_.capacity(); }

  private:
    static SuperSmootherFilter smoother_of_ten() {
        constexpr double c1 = 0.2531948016118099;
        constexpr double c2 = 1.1580458998309644;
        return {c1, c2, 1.0 - c1 - c2};
    }
    static double angle(std::size_t lag, std::size_t period) {
        return TWO_PI * double(lag) / double(period);
    }
    std::size_t periods() const { return max_ - min_ + 1; }
    std::size_t lags() const { return max_ - 2; }

    // Pearson correlation of the three newest values with the three values
    // `lag` steps older, for every lag 0 … max_period.
    void correlate() {
        const std::size_t newest = filtered_.size() - 1;
        for (std::size_t lag = 0; lag <= max_; ++lag) {
            double sx = 0.0, sy = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;
            for (std::size_t j = 0; j < 3; ++j) {
                const double x = filtered_[newest - j];
                const double y = filtered_[newest - lag - j];
                sx += x;
                sy += y;
                sxx += x * x;
                syy += y * y;
                sxy += x * y;
            }
            const double product = (3.0 * sxx - sx * sx) * (3.0 * syy - sy * sy);
            correlation_[lag] = product > 0.0 ? (3.0 * sxy - sx * sy) / std::sqrt(product) : 0.0;
        }
    }

    double dominant_cycle() {
        max_power_ = 0.995 * max_power_;
        const bool tabled = !cos_.empty();
        for (std::size_t p = min_; p <= max_; ++p) {
            const std::size_t row = (p - min_) * lags();
            double c = 0.0;
            double s = 0.0;
            for (std::size_t j = 3; j <= max_; ++j) {
                const double r = correlation_[j];
                if (tabled) {
                    c += r * cos_[row + j - 3];
                    s += r * sin_[row + j - 3];
                } else {
                    c += r * std::cos(angle(j, p));
                    s += r * std::sin(angle(j, p));
                }
            }
            const double q = c * c + s * s;
            double& power = power_[p - min_];
            power = 0.8 * power + 0.2 * (q * q);
            if (power > max_power_) max_power_ = power;
        }
        if (!(max_power_ > 0.0)) return double(min_);
        double weighted = 0.0;
        double total = 0.0;
        for (std::size_t p = min_; p <= max_; ++p) {
            const double v = power_[p - min_] / max_power_;
            if (v >= 0.5) {
                weighted += double(p) * v;
                total += v;
            }
        }
        if (total == 0.0) return double(min_);
        const double dominant = weighted / total;
        return dominant < double(min_)   ? double(min_)
               : dominant > double(max_) ? double(max_)
                                         : dominant;
    }

    std::size_t min_;
    std::size_t max_;
    FirstOrderHighpass highpass_;
    SuperSmootherFilter smoother_;
    CappedDeque<double> filtered_;
    std::vector<double> cos_;
    std::vector<double> sin_;
    std::vector<double> correlation_;
    std::vector<double> power_;
    double max_power_ = 0.0;
};

}  // namespace

BuildResult make_autocorrelation_periodogram(std::size_t min_period, std::size_t max_period) {
    if (min_period < 4 || min_period >= max_period) {
        return std::unexpected(CoreError::invalid_period(
            "autocorrelation periodogram needs AvgLength < min_period < max_period"));
    }
    // Its window (max_period + 3) and its O(max_period²) update are bounded
    // by the common limit.
    if (max_period > MAX_PERIOD) return std::unexpected(CoreError::invalid_period(PERIOD_TOO_LONG));
    return make_scalar<AutocorrelationPeriodogram>(min_period, max_period);
}

}  // namespace zentak::core::cycles
