// Rescaled-range Hurst exponent of the last n values: the slope of
// ln(mean R/σ) against ln(segment length) over 1 … c segments per window,
// clamped to [0, 1]; 0.5 when fewer than two lengths give a point.
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/indicators/statistics/statistics.hpp"
#include "core/primitives/shifted_sums.hpp"
#include "core/primitives/window_figure.hpp"

namespace zentak::core::statistics {
namespace {

struct HurstExponent {
    std::size_t chunks;

    double operator()(const CappedDeque<double>& window) const {
        const std::size_t n = window.size();
        double points = 0.0;
        double sx = 0.0;
        double sy = 0.0;
        double sxx = 0.0;
        double sxy = 0.0;
        for (std::size_t s = 1; s <= chunks; ++s) {
            const std::size_t length = n / s;
            double ratios = 0.0;
            std::size_t count = 0;
            for (std::size_t k = 0; k < s; ++k) {
                if (const auto ratio = rescaled_range(window, k * length, length)) {
                    ratios += *ratio;
                    ++count;
                }
            }
            if (count == 0) continue;
            const double px = std::log(double(length));
            const double py = std::log(ratios / double(count));
            points += 1.0;
            sx += px;
            sy += py;
            sxx += px * px;
            sxy += px * py;
        }
        const double spread = points * sxx - sx * sx;
        // Points that all share one length fix no slope either.
        if (points < 2.0 || !(spread > 0.0)) return 0.5;
        return std::clamp((points * sxy - sx * sy) / spread, 0.0, 1.0);
    }

    // R/σ of the `length` values from `start`, or nothing for a segment
    // without spread. A segment of equal values counts as one whatever the
    // rounding of its mean.
    static std::optional<double> rescaled_range(const CappedDeque<double>& window,
                                                std::size_t start, std::size_t length) {
        RunningMean values;
        for (std::size_t j = 0; j < length; ++j) values.add(window[start + j]);
        if (values.equal()) return std::nullopt;
        const double mean = values.mean();
        double running = 0.0;
        double high = 0.0;
        double low = 0.0;
        double squares = 0.0;
        for (std::size_t j = 0; j < length; ++j) {
            const double d = window[start + j] - mean;
            running += d;
            high = j == 0 ? running : std::max(high, running);
            low = j == 0 ? running : std::min(low, running);
            squares += d * d;
        }
        const double range = high - low;
        const double sigma = std::sqrt(squares / double(length));
        if (sigma == 0.0 || range == 0.0) return std::nullopt;
        return range / sigma;
    }
};

}  // namespace

// The window grows as values arrive, so the period needs no upper limit; the
// chunk count bounds the work per update and is held to MAX_PERIOD.
BuildResult make_hurst_exponent(std::size_t period, std::size_t chunks) {
    if (chunks <= 1) return std::unexpected(CoreError::invalid_period("Hurst chunks must be >= 2"));
    if (chunks > MAX_PERIOD) return std::unexpected(CoreError::invalid_period(PERIOD_TOO_LONG));
    if (period < 2 * chunks) {
        return std::unexpected(CoreError::invalid_period("Hurst period must be >= 2 * chunks"));
    }
    return make_scalar<WindowFigure<HurstExponent>>(period, HurstExponent{chunks});
}

}  // namespace zentak::core::statistics
