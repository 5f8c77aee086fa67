#pragma once

// Reading positional parameters: each position has a kind, and each kind's
// reader decides whether the number is acceptable and what value the
// constructor receives.

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <initializer_list>
#include <span>
#include <string>

namespace zentak::core {

enum class ParamKind : std::uint8_t {
    Int,    // a positive integer, handed over as a size (saturating)
    Float,  // any finite number
    I32,    // a signed 32-bit integer
    U32,    // an unsigned 32-bit integer
};

inline constexpr std::size_t MAX_PARAMETERS = 9;

// The kinds of a name's positions, #0 first.
struct Layout {
    std::array<ParamKind, MAX_PARAMETERS> kinds{};
    std::size_t count = 0;

    constexpr Layout(std::initializer_list<ParamKind> list) {
        for (const ParamKind k : list) kinds[count++] = k;
    }
};

// One position read by its reader; only the field of its kind is meaningful.
struct ParamValue {
    std::uint64_t size = 0;
    double real = 0.0;
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
};

using ParamValues = std::array<ParamValue, MAX_PARAMETERS>;

// Reads the positions of `layout` from `params` in order; the first refusal is
// answered with its message. Values past the layout are ignored.
std::expected<ParamValues, std::string> read_parameters(const Layout& layout,
                                                        std::span<const double> params);

// The shortest decimal text that reads back to v, never in exponent form and
// without a fractional part when v is integral.
std::string format_number(double v);

}  // namespace zentak::core
