#pragma once

// Number and string texts shared by the reader's messages, the writer and
// the indicator labels.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zentak::json {

void append_u64(std::string& out, std::uint64_t value);
void append_i64(std::string& out, std::int64_t value);

// Shortest round-trip digits laid out without exponent: 100, 0.0000001,
// -0, 1e300 in full. Non-finite values print as inf, -inf, NaN.
void append_float_plain(std::string& out, double value);

// As append_float_plain, with ".0" added to integral values: how a float is
// named in error messages ("floating point `2.0`").
void append_float_described(std::string& out, double value);

// Report numbers: plain for decimal exponents -5 to 15 (100.0, 0.00001),
// scientific otherwise (1e+16, 2.5e-7); null when not finite.
void append_float_json(std::string& out, double value);

// A JSON string literal with the escapes of our writer.
void append_json_string(std::string& out, std::string_view text);

// The same texts written at `out`, answering the end. A float takes at most
// kMaxFloatText bytes, an integer kMaxIntegerText, a string at most six
// bytes per byte of text and its two quotes.
inline constexpr std::size_t kMaxFloatText = 25;
inline constexpr std::size_t kMaxIntegerText = 20;
char* write_float_json(char* out, double value);
char* write_i64(char* out, std::int64_t value);
char* write_json_string(char* out, std::string_view text);
inline constexpr std::size_t max_json_string(std::string_view text) {
    return 6 * text.size() + 2;
}

// The decimal digits of value (below 10^16) written right-aligned so that
// they end at `end`; answers where they start.
char* write_digits_before(char* end, std::uint64_t value);

// A quoted, escaped rendering of text for error messages ("abc", "a\"b").
void append_debug_string(std::string& out, std::string_view text);

}  // namespace zentak::json
