/*
 * Formats integers, floats and strings for the report and answer texts. Floats start from the
 * shortest digits that read back to the same double, taken from to_chars. From those digits, the
 * writers choose either a plain layout or an exponent layout. The write_ functions fill a caller's
 * buffer and return the end of what they wrote. The append_ ones write into a stack buffer or a
 * resized string, then append the result.
 */
#include "json/number_format.hpp"

#include <charconv>
#include <cmath>
#include <cstring>

namespace zentak::json {

namespace {

// The shortest digits that read back to |value| and the decimal exponent of
// the first digit (value = d.ddd x 10^exponent). Zero gives "0", exponent 0.
struct Digits {
    char digits[24];
    int count = 0;
    int exponent = 0;
};

// Takes the shortest scientific form of |value| from to_chars. For example, 1234.5 gives
// "1.2345e+03", which becomes digits 12345, count 5 and exponent 3. The dot is dropped and the
// exponent is parsed by hand.
Digits shortest_digits(double value) {
    Digits d;
    char buf[32];
    const char* end =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific).ptr;
    const char* p = buf;
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.') d.digits[d.count++] = *p;
    }
    if (p < end) {
        ++p;
        const bool negative = *p == '-';
        ++p;  // to_chars always writes the exponent's sign
        int exponent = 0;
        for (; p < end; ++p) exponent = exponent * 10 + (*p - '0');
        d.exponent = negative ? -exponent : exponent;
    }
    return d;
}

char* copy(char* out, const char* text, std::size_t n) {
    std::memcpy(out, text, n);
    return out + n;
}

char* fill_zeros(char* out, int n) {
    std::memset(out, '0', static_cast<std::size_t>(n));
    return out + n;
}

// The digits laid out without exponent: at most 342 bytes ("0.", 323 zeros
// and 17 digits for the smallest double).
char* write_plain_digits(char* out, const Digits& d, bool integral_suffix) {
    // For a negative exponent, 0.00123 has exponent -3, so it is written as "0.", two zeros, then
    // the digits.
    if (d.exponent < 0) {
        out = copy(out, "0.", 2);
        out = fill_zeros(out, -d.exponent - 1);
        return copy(out, d.digits, d.count);
    }
    const int integer_digits = d.exponent + 1;
    // Here every digit falls in the integer part. For example, 1.2e4 has digits 12 and exponent 4,
    // so it is written as 12 followed by three zeros, 12000. ".0" is appended when integral_suffix
    // asks for it.
    if (d.count <= integer_digits) {
        out = copy(out, d.digits, d.count);
        out = fill_zeros(out, integer_digits - d.count);
        return integral_suffix ? copy(out, ".0", 2) : out;
    }
    out = copy(out, d.digits, integer_digits);
    *out++ = '.';
    return copy(out, d.digits + integer_digits, d.count - integer_digits);
}

void append_plain_digits(std::string& out, const Digits& d, bool integral_suffix) {
    // 352 bytes covers the 342-byte longest layout.
    char buf[352];
    out.append(buf, write_plain_digits(buf, d, integral_suffix));
}

// NaN and the infinities get the words NaN, inf and -inf. A true result tells the caller there is
// nothing more to write.
bool append_non_finite(std::string& out, double value) {
    if (std::isnan(value)) {
        out += "NaN";
        return true;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-inf" : "inf";
        return true;
    }
    return false;
}

}  // namespace

void append_u64(std::string& out, std::uint64_t value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void append_i64(std::string& out, std::int64_t value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void append_float_plain(std::string& out, double value) {
    if (append_non_finite(out, value)) return;
    // The sign comes from signbit, so -0.0 is written as "-0".
    if (std::signbit(value)) out.push_back('-');
    append_plain_digits(out, shortest_digits(value), false);
}

void append_float_described(std::string& out, double value) {
    if (append_non_finite(out, value)) return;
    if (std::signbit(value)) out.push_back('-');
    append_plain_digits(out, shortest_digits(value), true);
}

void append_float_json(std::string& out, double value) {
    char buf[kMaxFloatText];
    out.append(buf, write_float_json(buf, value));
}

char* write_float_json(char* out, double value) {
    // Non-finite values become null.
    if (!std::isfinite(value)) return copy(out, "null", 4);
    if (std::signbit(value)) *out++ = '-';
    const Digits d = shortest_digits(value);
    // Exponents from -5 to 15 are written plainly, so 1e15 becomes 1000000000000000.0. Outside
    // that range, 1.5e-7 stays 1.5e-7 and 1e16 becomes 1e+16.
    if (d.exponent >= -5 && d.exponent <= 15) return write_plain_digits(out, d, true);
    *out++ = d.digits[0];
    if (d.count > 1) {
        *out++ = '.';
        out = copy(out, d.digits + 1, d.count - 1);
    }
    *out++ = 'e';
    *out++ = d.exponent < 0 ? '-' : '+';
    // The exponent's digits are written into the four bytes after the sign.
    return std::to_chars(out, out + 4, d.exponent < 0 ? -d.exponent : d.exponent).ptr;
}

char* write_i64(char* out, std::int64_t value) {
    return std::to_chars(out, out + kMaxIntegerText, value).ptr;
}

// Writes value's digits so that they end just before end, and returns a pointer to the first
// digit. Zero gives the single digit 0.
char* write_digits_before(char* end, std::uint64_t value) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    // Each step takes the two lowest digits. The one or two digits left after the loop are written
    // last.
    while (value >= 100) {
        const std::size_t pair = static_cast<std::size_t>(value % 100) * 2;
        value /= 100;
        end -= 2;
        end[0] = kPairs[pair];
        end[1] = kPairs[pair + 1];
    }
    if (value >= 10) {
        end -= 2;
        end[0] = kPairs[value * 2];
        end[1] = kPairs[value * 2 + 1];
    } else {
        *--end = static_cast<char>('0' + value);
    }
    return end;
}

void append_json_string(std::string& out, std::string_view text) {
    const std::size_t old = out.size();
    // The string is first sized to the max_json_string bound, then trimmed to the bytes
    // write_json_string actually used.
    out.resize_and_overwrite(old + max_json_string(text), [&](char* buffer, std::size_t) {
        return static_cast<std::size_t>(write_json_string(buffer + old, text) - buffer);
    });
}

char* write_json_string(char* out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    *out++ = '"';
    // run marks the start of the bytes not yet copied. Plain bytes are copied as whole runs, only
    // when an escape or the end of the text is reached.
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out = copy(out, text.data() + run, i - run);
        run = i + 1;
        *out++ = '\\';
        switch (c) {
            case '"': *out++ = '"'; break;
            case '\\': *out++ = '\\'; break;
            case '\b': *out++ = 'b'; break;
            case '\t': *out++ = 't'; break;
            case '\n': *out++ = 'n'; break;
            case '\f': *out++ = 'f'; break;
            case '\r': *out++ = 'r'; break;
            default:
                out = copy(out, "u00", 3);
                *out++ = kHex[c >> 4];
                *out++ = kHex[c & 0xF];
        }
    }
    out = copy(out, text.data() + run, text.size() - run);
    *out++ = '"';
    return out;
}

void append_debug_string(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\0': out += "\\0"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out += "\\u{";
                    if (c >= 0x10) out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 0xF]);
                    out.push_back('}');
                } else {
                    out.push_back(ch);
                }
        }
    }
    out.push_back('"');
}

}  // namespace zentak::json
