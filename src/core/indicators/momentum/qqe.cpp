// Quantitative qualitative estimation: a smoothed RSI with a trailing line
// that follows a band of the RSI's smoothed absolute change, switching
// between the long and the short band when the RSI crosses it.
#include <algorithm>
#include <cmath>

#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/momentum/previous.hpp"
#include "core/indicators/momentum/rsi_core.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::momentum {
namespace {

// Each input goes to the RSI, then to an EMA of it (r). The absolute step of r is smoothed by two
// EMAs of period 2·rsi_period − 1 and scaled by factor into the width dar. The bands sit dar below
// and above r, and the trailing line is the band of the current trend.
class Qqe {
  public:
    static constexpr auto fields = QQE_OUTPUTS;

    Qqe(std::size_t rsi_period, std::size_t smoothing, double factor)
        : rsi_(rsi_period),
          rsi_ma_(smoothing),
          move_(2 * rsi_period - 1),
          move_smoothed_(2 * rsi_period - 1),
          factor_(factor) {}

    std::optional<std::array<double, 2>> step(double x) {
        const auto rsi = rsi_.update(x);
        // A missing or non-finite RSI returns before any EMA is fed, so later stages only see
        // finite RSI values.
        if (!rsi || !std::isfinite(*rsi)) return std::nullopt;
        const auto rsi_ma = rsi_ma_.update(*rsi);
        if (!rsi_ma) return std::nullopt;
        const double r = *rsi_ma;
        // The first smoothed RSI only seeds prev_, because the change d needs two of them.
        const auto before = prev_.exchange(r);
        if (!before) return std::nullopt;
        const double r_prev = *before;
        const double d = r - r_prev;
        if (!std::isfinite(d)) return std::nullopt;
        const auto m1 = move_.update(std::fabs(d));
        if (!m1 || !std::isfinite(*m1)) return std::nullopt;
        const auto m2 = move_smoothed_.update(*m1);
        if (!m2) return std::nullopt;
        // Example: m2 = 2 and factor 4.236 give dar ≈ 8.47, so with r = 60 the candidate bands are
        // about 51.53 and 68.47.
        const double dar = *m2 * factor_;
        const double new_long = r - dar;
        const double new_short = r + dar;
        // The first band pair is taken as is, with the trend starting long, so the first output's
        // trailing line is the long band.
        if (!has_bands_) {
            long_ = new_long;
            short_ = new_short;
            trend_ = 1;
            has_bands_ = true;
            return std::array{r, long_};
        }
        // The long band only ratchets up while r stayed above it on both steps; otherwise it
        // resets to the new candidate. The short band mirrors this downward.
        const double long_band = r_prev > long_ && r > long_ ? std::max(long_, new_long) : new_long;
        const double short_band =
            r_prev < short_ && r < short_ ? std::min(short_, new_short) : new_short;
        // The crossing tests use the previous step's bands, before they are replaced below; with
        // no crossing the trend keeps its sign.
        if (r_prev <= short_ && r > short_) {
            trend_ = 1;
        } else if (r_prev >= long_ && r < long_) {
            trend_ = -1;
        }
        long_ = long_band;
        short_ = short_band;
        return std::array{r, trend_ > 0 ? long_ : short_};
    }
    // Example: rsi_period 14 and smoothing 5 give 15 + 5 + 27 + 27 − 2 = 72.
    std::size_t warmup() const {
        // One more input than the averages' periods add up to: the first
        // smoothed RSI is only remembered.
        return rsi_.warmup() + rsi_ma_.period() + move_.period() + move_smoothed_.period() - 2;
    }

  private:
    RsiCore rsi_;
    Ema rsi_ma_;
    Ema move_;
    Ema move_smoothed_;
    double factor_;
    Previous prev_;
    double long_ = 0.0;
    double short_ = 0.0;
    int trend_ = 1;
    bool has_bands_ = false;
};

}  // namespace

// Zero periods are rejected first, then the factor, then each period's own limit, and last the
// doubled period both move EMAs use (27 for rsi_period 14).
BuildResult make_qqe(std::size_t rsi_period, std::size_t smoothing, double factor) {
    if (rsi_period == 0 || smoothing == 0) return std::unexpected(CoreError::zero_period());
    if (!(std::isfinite(factor) && factor > 0.0)) {
        return std::unexpected(
            CoreError::invalid_period("QQE factor must be a finite positive value"));
    }
    for (const std::size_t n : {rsi_period, smoothing}) {
        if (const auto error = check_period(n)) return std::unexpected(*error);
    }
    if (2 * rsi_period - 1 > MAX_PERIOD) {
        return std::unexpected(CoreError::invalid_period(PERIOD_TOO_LONG));
    }
    return make_scalar<Qqe>(rsi_period, smoothing, factor);
}

}  // namespace zentak::core::momentum
