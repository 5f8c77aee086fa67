#include "json/number_format.hpp"

#include <charconv>
#include <cmath>

namespace zentak::json {

namespace {

// The shortest digits that read back to |value| and the decimal exponent of
// the first digit (value = d.ddd x 10^exponent). Zero gives "0", exponent 0.
struct Digits {
    char digits[24];
    int count = 0;
    int exponent = 0;
};

Digits shortest_digits(double value) {
    Digits d;
    char buf[32];
    auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    const char* p = buf;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p != '.') d.digits[d.count++] = *p;
    }
    d.exponent = 0;
    if (p < res.ptr) {
        ++p;
        bool negative = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        std::from_chars(p, res.ptr, d.exponent);
        if (negative) d.exponent = -d.exponent;
    }
    return d;
}

void append_plain_digits(std::string& out, const Digits& d, bool integral_suffix) {
    if (d.exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out.append(d.digits, d.count);
        return;
    }
    const int integer_digits = d.exponent + 1;
    if (d.count <= integer_digits) {
        out.append(d.digits, d.count);
        out.append(static_cast<std::size_t>(integer_digits - d.count), '0');
        if (integral_suffix) out += ".0";
        return;
    }
    out.append(d.digits, integer_digits);
    out.push_back('.');
    out.append(d.digits + integer_digits, d.count - integer_digits);
}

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
    if (std::signbit(value)) out.push_back('-');
    append_plain_digits(out, shortest_digits(value), false);
}

void append_float_described(std::string& out, double value) {
    if (append_non_finite(out, value)) return;
    if (std::signbit(value)) out.push_back('-');
    append_plain_digits(out, shortest_digits(value), true);
}

void append_float_json(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    if (std::signbit(value)) out.push_back('-');
    const Digits d = shortest_digits(value);
    if (d.exponent >= -5 && d.exponent <= 15) {
        append_plain_digits(out, d, true);
        return;
    }
    out.push_back(d.digits[0]);
    if (d.count > 1) {
        out.push_back('.');
        out.append(d.digits + 1, d.count - 1);
    }
    out.push_back('e');
    out.push_back(d.exponent < 0 ? '-' : '+');
    append_i64(out, d.exponent < 0 ? -d.exponent : d.exponent);
}

void append_json_string(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text.data() + run, i - run);
        run = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            default:
                out += "\\u00";
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 0xF]);
        }
    }
    out.append(text.data() + run, text.size() - run);
    out.push_back('"');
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
