#pragma once

// Report text written straight into a buffer: every number through round8,
// fixed texts copied whole.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "decimal/decimal.hpp"
#include "engine/round8.hpp"
#include "json/number_format.hpp"

namespace zentak::engine {

// The most bytes a number of the report takes.
inline constexpr std::size_t kMaxNumberText = json::kMaxFloatText;

template <std::size_t N>
char* put(char* out, const char (&text)[N]) {
    std::memcpy(out, text, N - 1);
    return out + N - 1;
}

// k · 10^-8 for 0 < k < 10^15, as the report writes it.
inline char* write_eighths(char* out, std::uint64_t k) {
    char buffer[24];
    char* const end = buffer + sizeof buffer;
    const char* first = json::write_digits_before(end, k);
    const auto n = static_cast<int>(end - first);
    const char* last = end;
    while (last[-1] == '0') --last;
    const auto kept = static_cast<std::size_t>(last - first);
    if (n > 8) {
        const auto integer_digits = static_cast<std::size_t>(n - 8);
        std::memcpy(out, first, integer_digits);
        out += integer_digits;
        if (kept <= integer_digits) return put(out, ".0");
        *out++ = '.';
        std::memcpy(out, first + integer_digits, kept - integer_digits);
        return out + (kept - integer_digits);
    }
    if (n >= 4) {  // decimal exponent -5 to -1
        out = put(out, "0.");
        std::memset(out, '0', static_cast<std::size_t>(8 - n));
        out += 8 - n;
        std::memcpy(out, first, kept);
        return out + kept;
    }
    *out++ = *first;
    if (kept > 1) {
        *out++ = '.';
        std::memcpy(out, first + 1, kept - 1);
        out += kept - 1;
    }
    out = put(out, "e-");
    *out++ = static_cast<char>('0' + 9 - n);
    return out;
}

// The report text of round8(x), as json::write_float_json writes it. Below
// 10^7 the rounded value is k / 10^8 for a whole k of at most 15 digits, and
// its shortest text is k's digits (a decimal of at most 15 significant digits
// is the only one that short reading back to its double), so no float is
// turned into text.
inline char* write_round8(char* out, double x) {
    const double scaled = std::round(x * 100000000.0);
    if (!(std::fabs(scaled) < 1e15)) return json::write_float_json(out, round8(x));
    if (std::signbit(scaled)) *out++ = '-';
    const auto k = static_cast<std::uint64_t>(std::fabs(scaled));
    if (k == 0) return put(out, "0.0");
    return write_eighths(out, k);
}

inline char* write_decimal(char* out, const Decimal& value) {
    return write_round8(out, value.to_double());
}

// Appends at most `bound` bytes to out, written by write(at), which answers
// where it stopped.
template <class Write>
void append_bounded(std::string& out, std::size_t bound, Write&& write) {
    const std::size_t old = out.size();
    if (out.capacity() - old < bound) out.reserve(std::max(old + bound, 2 * out.capacity()));
    out.resize_and_overwrite(old + bound, [&](char* buffer, std::size_t) {
        return static_cast<std::size_t>(write(buffer + old) - buffer);
    });
}

}  // namespace zentak::engine
