/*
 * Converts a span of doubles into typed positional values according to a Layout. read_parameters
 * walks positions 0 to count - 1 and hands each number and its kind to read_one. read_one checks
 * that the number is finite and in the kind's range, then fills the matching ParamValue field. The
 * first refusal stops the walk, and its text, built by message and refused with format_number,
 * becomes the error.
 */
#include "core/parameters.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace zentak::core {
namespace {

constexpr double INTEGRAL_TOLERANCE = 2.220446049250313e-16;

// Truncation is toward zero, so negatives work too: 3.0 passes, while 3.5 and -2.5 fail with
// distance 0.5.
bool nearly_integral(double v) {
    return std::fabs(v - std::trunc(v)) <= INTEGRAL_TOLERANCE;
}

// Messages are assembled by appending: GCC 12 misreads chains of `+` on
// strings as overlapping copies (-Wrestrict).
std::string message(std::string_view head, std::size_t i, std::string_view tail) {
    std::string text(head);
    text += '#';
    text += std::to_string(i);
    text += tail;
    return text;
}

// For example, i = 2, "a positive integer" and 0.0 give "parameter #2 must be a positive integer,
// got 0".
std::string refused(std::size_t i, std::string_view what, double v) {
    std::string text = message("parameter ", i, " must be ");
    text += what;
    text += ", got ";
    text += format_number(v);
    return text;
}

// 2^64 as a double: the first value that no longer fits an unsigned 64-bit size.
constexpr double TWO_POW_64 = 18446744073709551616.0;

std::expected<ParamValue, std::string> read_one(ParamKind kind, std::size_t i, double v) {
    if (!std::isfinite(v)) return std::unexpected(message("parameter ", i, " must be finite"));
    ParamValue value;
    switch (kind) {
        case ParamKind::Int:
            if (!(v > 0.0 && nearly_integral(v)))
                return std::unexpected(refused(i, "a positive integer", v));
            // Casting a value of 2^64 or more would be undefined, so such values saturate: 1e20
            // becomes the uint64 maximum, while 5.0 becomes 5.
            value.size = v >= TWO_POW_64 ? std::numeric_limits<std::uint64_t>::max()
                                         : static_cast<std::uint64_t>(std::trunc(v));
            break;
        case ParamKind::Float: value.real = v; break;
        case ParamKind::I32:
            if (!(nearly_integral(v) && v >= -2147483648.0 && v <= 2147483647.0)) {
                return std::unexpected(refused(i, "an i32", v));
            }
            value.i32 = static_cast<std::int32_t>(std::trunc(v));
            break;
        case ParamKind::U32:
            if (!(v >= 0.0 && nearly_integral(v) && v <= 4294967295.0)) {
                return std::unexpected(refused(i, "a u32", v));
            }
            value.u32 = static_cast<std::uint32_t>(std::trunc(v));
            break;
    }
    return value;
}

}  // namespace

std::expected<ParamValues, std::string> read_parameters(const Layout& layout,
                                                        std::span<const double> params) {
    ParamValues values{};
    for (std::size_t i = 0; i < layout.count; ++i) {
        // Positions not reached keep their zeroed defaults only on success; a short span refuses
        // the first missing index.
        if (i >= params.size()) return std::unexpected(message("missing parameter ", i, ""));
        auto value = read_one(layout.kinds[i], i, params[i]);
        if (!value) return std::unexpected(std::move(value.error()));
        values[i] = *value;
    }
    return values;
}

std::string format_number(double v) {
    // Fixed notation of the largest double has 309 digits; the smallest
    // subnormal needs 326 characters.
    char text[400];
    // With no precision given, to_chars writes the shortest round-trip digits, and result.ptr
    // marks their end.
    const auto result = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed);
    return std::string(text, result.ptr);
}

}  // namespace zentak::core
