#pragma once

#include <bit>
#include <cstdint>

namespace zentak::core {

// `a` when `take_a`, else `b`, chosen with bit masks rather than a branch.
// For a choice that flips at random from one bar to the next (which of two
// moves is larger, which extreme is newer) a mispredicted branch costs more
// than the rest of the update, and compilers keep a branch for such a select
// of doubles.
inline std::uint64_t select_bits(bool take_a, std::uint64_t a, std::uint64_t b) {
    const std::uint64_t mask = -std::uint64_t(take_a);
    return (a & mask) | (b & ~mask);
}

inline double select(bool take_a, double a, double b) {
    return std::bit_cast<double>(
        select_bits(take_a, std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(b)));
}

}  // namespace zentak::core
