#pragma once

// Runs one indicator over whole columns of bars: the values it answers when
// fed the rows one at a time, in order, as `update` would be called.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/indicator.hpp"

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
};

// Why a batch run refused its columns: a given column's length differs from
// the close's, e.g. "high has 3 values but close has 4".
struct BatchError {
    std::string message;
};

// Storage for a whole column of answers, released with std::free.
struct FreeValues {
    void operator()(double* values) const noexcept;
};
using ValueArray = std::unique_ptr<double[], FreeValues>;

// Uninitialised room for n values; throws std::bad_alloc when there is none.
// Large arrays are asked to be backed by huge pages: a single pass over ten
// million values otherwise spends a good part of its time faulting in 4 KiB
// pages of fresh memory.
ValueArray allocate_values(std::size_t n);

// Checks that every given column is as long as the close.
std::expected<void, BatchError> check_columns(const BarColumns& columns);

// Feeds row i of `columns` to `indicator` and writes its answer to out[i],
// NaN where it answered nothing. `out` must be as long as the close and the
// columns must have passed check_columns. Touches no Python object, so it may
// run without the interpreter lock.
void run_columns(Indicator& indicator, const BarColumns& columns, std::span<double> out);

}  // namespace zentak::core
