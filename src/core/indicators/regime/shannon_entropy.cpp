// Shannon entropy, in bits, of the histogram of the window's values over
// equal bins between its minimum and maximum.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/indicators/regime/regime.hpp"
#include "core/primitives/window_figure.hpp"

namespace zentak::core::regime {
namespace {

class ShannonFigure {
  public:
    explicit ShannonFigure(std::size_t bins) : bins_(bins) {}

    // Bins are tallied by sorting the n bin indices, so the cost is
    // O(n log n) whatever the bin count.
    std::optional<double> operator()(const CappedDeque<double>& window) {
        double hi = window.front();
        double lo = hi;
        window.for_each([&](double x) {
            hi = std::max(hi, x);
            lo = std::min(lo, x);
        });
        if (hi <= lo) return 0.0;
        const double width = (hi - lo) / double(bins_);
        // A range beyond the largest double, or a bin width that underflows
        // to zero, gives bin indices that are not numbers: the update answers
        // nothing (the window keeps the value, as for any accepted input).
        if (!(std::isfinite(width) && width > 0.0)) return std::nullopt;

        const auto last = double(bins_ - 1);
        indices_.clear();
        // Each index is at most bins − 1 <= MAX_PERIOD, and (x − lo)/width is
        // finite and non-negative, so the conversion is exact.
        window.for_each([&](double x) {
            const double t = std::floor((x - lo) / width);
            indices_.push_back(t >= last ? bins_ - 1 : static_cast<std::size_t>(t));
        });
        std::sort(indices_.begin(), indices_.end());

        const auto n = double(indices_.size());
        double sum = 0.0;
        for (std::size_t i = 0; i < indices_.size();) {
            std::size_t j = i + 1;
            while (j < indices_.size() && indices_[j] == indices_[i]) ++j;
            const double p = double(j - i) / n;
            sum += p * std::log2(p);
            i = j;
        }
        return -sum;
    }

  private:
    std::size_t bins_;
    std::vector<std::size_t> indices_;  // reused: grows to n once
};

}  // namespace

BuildResult make_shannon_entropy(std::size_t period, std::size_t bins) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    if (const auto error = check_period_at_least(bins, 2, "Shannon entropy needs bins >= 2")) {
        return std::unexpected(*error);
    }
    return make_scalar<WindowFigure<ShannonFigure>>(period, ShannonFigure(bins));
}

}  // namespace zentak::core::regime
