#pragma once

// Whole columns of bars in, whole columns of answers out: the shapes of the
// batch path, where one indicator runs over a series without a virtual call
// per row.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/candle.hpp"

namespace zentak::core {

// The columns of a series of bars; only the close is required. A row
// without open, high or low takes the close for them; without volume, 0;
// without timestamp, 0; without reference, no reference value.
struct BarColumns {
    std::span<const double> close;
    std::optional<std::span<const double>> open;
    std::optional<std::span<const double>> high;
    std::optional<std::span<const double>> low;
    std::optional<std::span<const double>> volume;
    std::optional<std::span<const std::int64_t>> timestamp;
    std::optional<std::span<const double>> reference;

    std::size_t rows() const { return close.size(); }
};

// The rows of BarColumns as a loop reads them: every column a base pointer
// and an index mask, all ones for a column that is given and zero for one
// that repeats a single default, so reading a row takes no branch. A missing
// open, high or low reads the close.
class BarRows {
  public:
    explicit BarRows(const BarColumns& columns)
        : close_(columns.close.data()),
          open_(given_or(columns.open, close_)),
          high_(given_or(columns.high, close_)),
          low_(given_or(columns.low, close_)),
          volume_(given_or(columns.volume, &zero_volume)),
          timestamp_(given_or(columns.timestamp, &zero_timestamp)),
          reference_(columns.reference ? columns.reference->data() : nullptr),
          volume_mask_(columns.volume ? ~std::size_t{0} : 0),
          timestamp_mask_(columns.timestamp ? ~std::size_t{0} : 0),
          rows_(columns.rows()) {}

    std::size_t rows() const { return rows_; }
    double close(std::size_t i) const { return close_[i]; }
    // Nothing when no reference column was given.
    const double* reference() const { return reference_; }

    // Row i as the bar an indicator reads.
    Candle bar(std::size_t i) const {
        return {timestamp_[i & timestamp_mask_], open_[i], high_[i], low_[i], close_[i],
                volume_[i & volume_mask_]};
    }

  private:
    template <class T>
    static const T* given_or(const std::optional<std::span<const T>>& column, const T* absent) {
        return column ? column->data() : absent;
    }

    static constexpr double zero_volume = 0.0;
    static constexpr std::int64_t zero_timestamp = 0;

    const double* close_;
    const double* open_;
    const double* high_;
    const double* low_;
    const double* volume_;
    const std::int64_t* timestamp_;
    const double* reference_;
    std::size_t volume_mask_;
    std::size_t timestamp_mask_;
    std::size_t rows_;
};

// One column of answers per output component, each as long as the close;
// NaN where the indicator answered nothing.
using OutputColumns = std::span<const std::span<double>>;

}  // namespace zentak::core
