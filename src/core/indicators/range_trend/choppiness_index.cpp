// Choppiness index: the summed true range of the last n bars against their
// overall range, on a log scale from 0 (trending) to 100 (choppy).
#include <cmath>

#include "core/indicators/range_trend/range_trend.hpp"
#include "core/primitives/guarded_sums.hpp"
#include "core/primitives/high_low_window.hpp"
#include "core/primitives/true_range.hpp"

namespace zentak::core::range_trend {
namespace {

class ChoppinessIndex {
  public:
    explicit ChoppinessIndex(std::size_t n)
        : ranges_(n, 16 * std::uint64_t(n)), extremes_(n), log_n_(std::log10(double(n))) {}

    std::optional<double> step(const Candle& bar) {
        ranges_.push({true_range_.update(bar)});
        extremes_.update(bar.high, bar.low);
        if (!ranges_.full()) return std::nullopt;
        const double span = extremes_.highest() - extremes_.lowest();
        if (span == 0.0) return 100.0;
        // Settled: a residue of a zero sum must never reach the logarithm.
        return 100.0 * std::log10(ranges_.settled(0) / span) / log_n_;
    }
    std::size_t warmup() const { return ranges_.period(); }

  private:
    GuardedWindowSums<1> ranges_;
    TrueRangeStream true_range_;
    HighLowWindow extremes_;
    double log_n_;
};

}  // namespace

BuildResult make_choppiness_index(std::size_t period) {
    if (const auto error = check_period_at_least(period, 2, "choppiness index needs period >= 2")) {
        return std::unexpected(*error);
    }
    return make_bar<ChoppinessIndex>(period);
}

}  // namespace zentak::core::range_trend
