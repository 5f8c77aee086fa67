#pragma once

// Number and string texts shared by the reader's messages, the writer and
// the indicator labels.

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

// A quoted, escaped rendering of text for error messages ("abc", "a\"b").
void append_debug_string(std::string& out, std::string_view text);

}  // namespace zentak::json
