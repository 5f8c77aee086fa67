#pragma once

// The price grid of a profile and the histograms laid on it: volume spread
// over the bins a bar's range covers, or one count per bin (time at price).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zentak::core::profiles {

// B equal bins from lo to hi: bin i covers [lo + i·w, lo + (i + 1)·w) with
// w = (hi − lo)/B.
class PriceGrid {
  public:
    PriceGrid(double lo, double hi, std::size_t bins)
        // A range beyond the largest double is laid out in halves: the bins and
        // their prices are the same, and halving and doubling are exact.
        : scale_(std::isfinite(hi - lo) ? 1.0 : 0.5),
          lo_(lo * scale_),
          range_(hi * scale_ - lo_),
          bins_(bins),
          count_(double(bins)),
          width_(range_ / count_) {}

    // floor((p − lo)/w), clamped to 0 … B − 1, never converted unchecked. A
    // width that underflowed to 0 places p by its fraction of the range; a
    // flat grid (hi = lo) puts every price in bin 0.
    std::size_t bin(double p) const {
        const double offset = p * scale_ - lo_;
        const double q = width_ > 0.0 ? offset / width_ : offset / range_ * count_;
        if (!(q >= 1.0)) return 0;  // below 1, or NaN on a flat grid
        if (q >= count_) return bins_ - 1;
        return static_cast<std::size_t>(q);
    }

    // lo + i·w, the lower edge of bin i and the upper edge of bin i − 1.
    double edge(std::size_t i) const { return (lo_ + double(i) * width_) / scale_; }
    // lo + (i + 0.5)·w.
    double centre(std::size_t i) const { return (lo_ + (double(i) + 0.5) * width_) / scale_; }

    std::size_t bins() const { return bins_; }

  private:
    double scale_;
    double lo_;
    double range_;
    std::size_t bins_;
    double count_;
    double width_;
};

// The volume of a set of bars by price: a bar spreads its volume evenly over
// the bins from bin(low) to bin(high). Each bin adds its shares in the order
// the bars are added. The storage is kept from one rebuild to the next.
class VolumeHistogram {
  public:
    void start(const PriceGrid& grid) {
        grid_ = grid;
        values_.assign(grid.bins(), 0.0);
    }

    void add(double high, double low, double volume) {
        if (volume == 0.0) return;
        const std::size_t first = grid_.bin(low);
        const std::size_t last = grid_.bin(high);
        const double share = volume / double(last - first + 1);
        for (std::size_t i = first; i <= last; ++i) values_[i] += share;
    }

    const PriceGrid& grid() const { return grid_; }
    std::span<const double> values() const { return values_; }

  private:
    PriceGrid grid_{0.0, 0.0, 1};
    std::vector<double> values_;
};

// Time at price: every bar counts once in each bin its range covers (on a
// flat grid, bin 0). Counts
// are whole numbers, so they are kept as differences (+1 where a bar's bins
// start, −1 after they end) and summed once: O(bars + B), exact.
class TpoHistogram {
  public:
    void start(const PriceGrid& grid) {
        grid_ = grid;
        steps_.assign(grid.bins() + 1, 0);
    }

    void add(double high, double low) {
        ++steps_[grid_.bin(low)];
        --steps_[grid_.bin(high) + 1];
    }

    // The number of bins counted exactly once.
    std::size_t single_prints() const {
        std::size_t singles = 0;
        std::int64_t count = 0;
        for (std::size_t i = 0; i < grid_.bins(); ++i) {
            count += steps_[i];
            singles += count == 1 ? 1 : 0;
        }
        return singles;
    }

  private:
    PriceGrid grid_{0.0, 0.0, 1};
    std::vector<std::int64_t> steps_;
};

// The bin with the largest value; the lowest such bin on ties.
inline std::size_t point_of_control(std::span<const double> values) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (values[i] > values[best]) best = i;
    }
    return best;
}

struct AreaBins {
    std::size_t bottom;
    std::size_t top;
};

// The value area holding the fraction `pct` of the histogram's total: from
// the point of control it grows one bin at a time toward the larger
// neighbour, upward on a tie, until it holds total·pct or covers the grid.
inline AreaBins value_area(std::span<const double> values, std::size_t poc, double pct) {
    double total = 0.0;
    for (const double v : values) total += v;
    const double target = total * pct;
    AreaBins area{poc, poc};
    double accumulated = values[poc];
    while (target > accumulated) {
        const bool above = area.top + 1 < values.size();
        const bool below = area.bottom > 0;
        if (!above && !below) break;
        if (above && (!below || values[area.top + 1] >= values[area.bottom - 1])) {
            accumulated += values[++area.top];
        } else {
            accumulated += values[--area.bottom];
        }
    }
    return area;
}

}  // namespace zentak::core::profiles
