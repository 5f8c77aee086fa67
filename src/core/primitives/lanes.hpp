#pragma once

// Two doubles side by side, for loops over rows that do not depend on one
// another. Each lane is computed by the same IEEE operations in the same
// order as the scalar code, so it gives the same bits. The width is that of
// the baseline's registers, which every build handles natively.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zentak::core {

inline constexpr std::size_t kLanes = 2;
using Lanes = double __attribute__((vector_size(kLanes * sizeof(double))));

[[gnu::always_inline]] inline Lanes load_lanes(const double* p) {
    Lanes lanes;
    std::memcpy(&lanes, p, sizeof lanes);
    return lanes;
}

[[gnu::always_inline]] inline void store_lanes(double* p, Lanes lanes) {
    std::memcpy(p, &lanes, sizeof lanes);
}

// std::fabs of each lane: the sign bit cleared.
[[gnu::always_inline]] inline Lanes abs_lanes(Lanes lanes) {
    using Bits = std::uint64_t __attribute__((vector_size(sizeof(Lanes))));
    const Bits sign = Bits{} + (std::uint64_t(1) << 63);
    return std::bit_cast<Lanes>(std::bit_cast<Bits>(lanes) & ~sign);
}

}  // namespace zentak::core
