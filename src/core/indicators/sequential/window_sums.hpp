#pragma once

#include <array>
#include <cstddef>

#include "core/primitives/capped_deque.hpp"

namespace zentak::core::sequential {

// The sums of each component of a window of K-value entries, added afresh
// from the oldest entry to the newest: the oscillators of this family take
// their sums in that order on every bar, so no running residue ever differs
// from that sum.
template <std::size_t K>
std::array<double, K> sums_oldest_first(const CappedDeque<std::array<double, K>>& window) {
    std::array<double, K> sums{};
    window.for_each([&sums](const std::array<double, K>& entry) {
        for (std::size_t k = 0; k < K; ++k) sums[k] += entry[k];
    });
    return sums;
}

}  // namespace zentak::core::sequential
