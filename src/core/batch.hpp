#pragma once

// Running one indicator over whole columns of bars: checking the columns
// and making room for the answers; the indicator's own update_columns does
// the run, exactly as feeding the rows one at a time to `update`.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/columns.hpp"
#include "core/indicator.hpp"

namespace zentak::core {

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

// How many answer columns `indicator` writes: one per component of a
// multi-output member, else one.
inline std::size_t output_count(const Indicator& indicator) {
    const std::size_t components = indicator.output_names().size();
    return components > 0 ? components : 1;
}

}  // namespace zentak::core
