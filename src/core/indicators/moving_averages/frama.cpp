// Fractal adaptive moving average: the smoothing factor follows the fractal
// dimension estimated from the ranges of the two window halves.
#include <algorithm>
#include <cmath>

#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/primitives/capped_deque.hpp"

namespace zentak::core::moving_averages {
namespace {

struct Range {
    double max;
    double min;
};

// Takes the highest and lowest window values over the index range [begin, end); begin must be a
// valid index below end.
Range range_of(const CappedDeque<double>& window, std::size_t begin, std::size_t end) {
    Range r{window[begin], window[begin]};
    for (std::size_t i = begin + 1; i < end; ++i) {
        r.max = std::max(r.max, window[i]);
        r.min = std::min(r.min, window[i]);
    }
    return r;
}

class Frama {
  public:
    explicit Frama(std::size_t n) : window_(n) {}

    std::optional<double> step(double x) {
        window_.push(x);
        if (!window_.full()) return std::nullopt;
        const std::size_t n = window_.capacity();
        // The period is checked to be even, so both halves hold n/2 values.
        const std::size_t half = n / 2;
        const Range older = range_of(window_, 0, half);
        const Range newer = range_of(window_, half, n);
        // Each range is divided by the number of values it spans, so the halves and the whole
        // window are on one scale.
        const double older_range = (older.max - older.min) / double(half);
        const double newer_range = (newer.max - newer.min) / double(half);
        const double whole_range =
            (std::max(older.max, newer.max) - std::min(older.min, newer.min)) / double(n);
        // If any range is zero, the logarithm below has no finite value, so the slowest factor,
        // 0.01, is used.
        double alpha = 0.01;
        if (whole_range > 0.0 && older_range > 0.0 && newer_range > 0.0) {
            // A dimension of 1 gives alpha = 1, so the result jumps to x. Each unit above 1 scales
            // alpha by exp(−4.6), and the clamp keeps it within [0.01, 1].
            const double dim =
                (std::log(older_range + newer_range) - std::log(whole_range)) / 0.6931471805599453;
            alpha = std::clamp(std::exp(-4.6 * (dim - 1.0)), 0.01, 1.0);
        }
        // On the first full window the input stands in for the previous value, so the first output
        // equals x.
        const double prev = has_value_ ? value_ : x;
        value_ = (1.0 - alpha) * prev + alpha * x;
        has_value_ = true;
        return value_;
    }
    std::size_t warmup() const { return window_.capacity(); }

  private:
    CappedDeque<double> window_;
    double value_ = 0.0;
    bool has_value_ = false;
};

}  // namespace

BuildResult make_frama(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    // Period 1 would give halves of zero length and divisions by zero.
    if (period == 1) {
        return std::unexpected(CoreError::invalid_period("FRAMA period must be at least 2"));
    }
    // An odd period would split the window into halves of unequal length.
    if (period % 2 != 0) {
        return std::unexpected(CoreError::invalid_period("FRAMA period must be even"));
    }
    return make_scalar<Frama>(period);
}

}  // namespace zentak::core::moving_averages
