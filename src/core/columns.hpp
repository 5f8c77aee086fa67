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

    // Row i as the bar an indicator reads.
    Candle bar(std::size_t i) const {
        const double x = close[i];
        return {timestamp ? (*timestamp)[i] : 0,
                open ? (*open)[i] : x,
                high ? (*high)[i] : x,
                low ? (*low)[i] : x,
                x,
                volume ? (*volume)[i] : 0.0};
    }
};

// One column of answers per output component, each as long as the close;
// NaN where the indicator answered nothing.
using OutputColumns = std::span<const std::span<double>>;

}  // namespace zentak::core
