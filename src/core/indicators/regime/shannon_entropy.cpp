// Shannon entropy, in bits, of the histogram of the window's values over
// equal bins between its minimum and maximum.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/indicators/regime/regime.hpp"
#include "core/primitives/extremes.hpp"
#include "core/primitives/window_figure.hpp"

namespace zentak::core::regime {
namespace {

class ShannonFigure {
  public:
    explicit ShannonFigure(std::size_t bins) : bins_(bins) {}

    std::optional<double> operator()(const CappedDeque<double>& window) {
        const auto [lo, hi] = extremes(window);
        if (hi <= lo) return 0.0;
        const double width = (hi - lo) / double(bins_);
        // A range beyond the largest double, or a bin width that underflows
        // to zero, gives bin indices that are not numbers: the update answers
        // nothing (the window keeps the value, as for any accepted input).
        if (!(std::isfinite(width) && width > 0.0)) return std::nullopt;

        const auto n = double(window.size());
        double sum = 0.0;
        const auto add = [&](std::size_t count) {
            const double p = double(count) / n;
            sum += p * std::log2(p);
        };
        // Up to one bin per value the bins are counted in place; with more
        // bins than values the indices are sorted instead, so the cost never
        // grows with the bin count. Either way the bins add in ascending order.
        if (bins_ <= window.size()) {
            counts_.assign(bins_, 0);
            window.for_each([&](double x) { ++counts_[bin(x, lo, width)]; });
            for (const std::size_t c : counts_) {
                if (c > 0) add(c);
            }
        } else {
            indices_.clear();
            window.for_each([&](double x) { indices_.push_back(bin(x, lo, width)); });
            std::sort(indices_.begin(), indices_.end());
            for (std::size_t i = 0; i < indices_.size();) {
                std::size_t j = i + 1;
                while (j < indices_.size() && indices_[j] == indices_[i]) ++j;
                add(j - i);
                i = j;
            }
        }
        return -sum;
    }

  private:
    // floor((x − lo)/width), capped at bins − 1. The quotient is finite and
    // not negative for a value of the window, and the cap keeps it below
    // bins <= MAX_PERIOD before it becomes an integer.
    std::size_t bin(double x, double lo, double width) const {
        const double t = std::floor((x - lo) / width);
        return t >= double(bins_ - 1) ? bins_ - 1 : static_cast<std::size_t>(t);
    }

    std::size_t bins_;
    // Reused from update to update; sized on the first full window.
    std::vector<std::size_t> counts_;
    std::vector<std::size_t> indices_;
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
