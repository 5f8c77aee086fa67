#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "core/primitives/guarded_sums.hpp"

namespace zentak::core::bar_oscillators {

// A window of n pairs with two running sums: the oldest pair is subtracted as
// it leaves and the newest added, with no scheduled recomputation, so the
// sums carry the rounding of every step. A sum that is read for a zero test
// while within its rounding of zero is recomputed exactly first: a residue
// left by large pairs that have gone must not pass for data.
inline GuardedWindowSums<2> pair_sums(std::size_t n) {
    return GuardedWindowSums<2>(n, std::numeric_limits<std::uint64_t>::max());
}

}  // namespace zentak::core::bar_oscillators
