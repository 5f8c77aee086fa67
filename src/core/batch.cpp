/*
 * Checks the lengths of a batch's input columns and makes room for answer columns. allocate_values
 * serves arrays under 2 MiB from malloc and larger ones from a 2 MiB-aligned aligned_alloc with
 * huge-page advice. Either way the block goes to std::free through FreeValues.
 */
#include "core/batch.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <utility>

namespace zentak::core {

namespace {

template <class T>
std::optional<BatchError> length_error(const char* column,
                                       const std::optional<std::span<const T>>& values,
                                       std::size_t expected) {
    if (!values || values->size() == expected) return std::nullopt;
    return BatchError{std::string(column) + " has " + std::to_string(values->size()) +
                      " values but close has " + std::to_string(expected)};
}

// Two MiB, 2,097,152 bytes: the allocation threshold and alignment.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

void FreeValues::operator()(double* values) const noexcept {
    std::free(values);
}

ValueArray allocate_values(std::size_t n) {
    // Keeps n·8 plus the later rounding up below the size_t limit, so neither product nor sum
    // wraps.
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(double) - kHugePage) {
        throw std::bad_alloc();
    }
    // An n of 0 still asks for one double, since malloc(0) may return null, which would read as
    // failure.
    const std::size_t bytes = std::max<std::size_t>(n * sizeof(double), sizeof(double));
    if (bytes < kHugePage) {
        if (void* memory = std::malloc(bytes)) return ValueArray(static_cast<double*>(memory));
        throw std::bad_alloc();
    }
    // aligned_alloc wants a size that is a multiple of the alignment: 10 million values,
    // 80,000,000 bytes, become 39 · 2,097,152 = 81,788,928.
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* memory = std::aligned_alloc(kHugePage, rounded);
    if (!memory) throw std::bad_alloc();
    // Only advice: without huge pages the memory works the same.
    madvise(memory, rounded, MADV_HUGEPAGE);
    return ValueArray(static_cast<double*>(memory));
}

std::expected<void, BatchError> check_columns(const BarColumns& columns) {
    const std::size_t n = columns.close.size();
    // Columns are checked in this fixed order and the first mismatch is reported; absent columns
    // pass.
    for (auto error :
         {length_error("open", columns.open, n), length_error("high", columns.high, n),
          length_error("low", columns.low, n), length_error("volume", columns.volume, n),
          length_error("timestamp", columns.timestamp, n),
          length_error("reference", columns.reference, n)}) {
        if (error) return std::unexpected(std::move(*error));
    }
    return {};
}

}  // namespace zentak::core
