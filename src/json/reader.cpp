/*
 * A pull-style JSON reader over one text. The caller drives it in document order: it enters an
 * object or array, asks for each key or element, reads or skips each value, and calls finish at
 * the end. Every call moves the shared cursor pos_ forward. Only the first failure is recorded, as
 * a message and an offset, and every later call returns false. error_text turns that offset into a
 * line and column. Other shared state: depth_left_ (the remaining nesting budget), first_ (no
 * comma is expected yet), pending_colon_ (a key was read and its colon is still unread), and
 * scratch_ (holds strings decoded from escapes).
 */
#include "json/reader.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "json/number_format.hpp"

namespace zentak::json {

namespace {

// Marks an error whose position is not fixed yet: error_text then uses the current pos_, and
// fix_position_after can fill it in later.
constexpr std::size_t kNoOffset = static_cast<std::size_t>(-1);

// Only the four JSON whitespace bytes count as blank; form feed or vertical tab stop a blank run
// and are later reported as unexpected.
bool is_blank(unsigned char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}
bool is_digit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Gives -1 for a byte that is not a hex digit so the caller can reject it, e.g. 'C' gives 12 and
// 'g' gives -1.
int hex_value(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Writes one code point as UTF-8 (surrogates too, for skipped strings) and
// returns the end.
char* write_utf8(char* out, std::uint32_t cp) {
    // Picks the encoding length from the code point range. For example, U+00E9 takes the two-byte
    // branch: 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) = 0xA9. The caller must leave room for
    // up to four bytes.
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// Reads eight bytes through memcpy, so p needs no alignment; the caller must ensure eight bytes
// remain from p.
std::uint64_t load_word(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

using scan_detail::special_bytes;

}  // namespace

// Walks the text sequence by sequence, skipping ASCII runs in bulk with skip_ascii. Only lead
// bytes 0xC2–0xF4 are accepted, which rules out stray continuation bytes and the overlong leads
// 0xC0 and 0xC1. Each sequence is then decoded and range-checked.
bool valid_utf8(std::string_view s, Utf8Fault* fault) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    // Captures i by reference, so a fault always starts at the lead byte of the sequence being
    // checked.
    const auto refuse = [&](std::size_t end, const char* reason) {
        if (fault != nullptr) *fault = {i, end, reason};
        return false;
    };
    while (i < n) {
        i = skip_ascii(s, i);
        if (i == n) break;
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len;
        std::uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return refuse(i + 1, "invalid start byte");
        }
        for (std::size_t k = 1; k < len; ++k) {
            // On a truncated sequence the fault ends at the end of the text.
            if (i + k == n) return refuse(n, "unexpected end of data");
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return refuse(i + k, "invalid continuation byte");
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Refuses overlong three-byte forms, surrogates and values above U+10FFFF once the value
        // is decoded. For example, ED A0 80 decodes to 0xD800 and is refused with end i+1.
        if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) {
            return refuse(i + 1, "invalid continuation byte");
        }
        i += len;
    }
    return true;
}

namespace {

// For a number text that does not fit a double: true when it is too large
// (rather than too small).
bool decimal_text_overflows(std::string_view text) {
    // Only the order of the leading digit matters here. magnitude counts the integer digits from
    // the first nonzero one and drops by one for each zero after the point that comes before it.
    // Example: "123.4e306" gives magnitude 3 + exponent 306 = 309 > 0, so it overflows.
    // "0.001e-400" gives -2 - 400, so it is too small.
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    long long magnitude = 0;  // decimal exponent of the leading digit, plus one
    bool seen_digit = false;
    bool in_fraction = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            in_fraction = true;
        } else if (!seen_digit) {
            if (text[i] != '0') {
                seen_digit = true;
                if (!in_fraction) ++magnitude;
            } else if (in_fraction) {
                --magnitude;
            }
        } else if (!in_fraction) {
            ++magnitude;
        }
    }
    long long exponent = 0;
    if (i < text.size()) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        for (; i < text.size(); ++i) {
            // Stops growing the exponent at about a billion so that long runs of exponent digits
            // cannot overflow long long.
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    // A text whose digits are all zeros counts as too small.
    return seen_digit && magnitude + exponent > 0;
}

// How an unexpected value is described in type errors.
std::string describe_number(const Number& n) {
    // Builds the found-value text for type errors, e.g. integer `-5` or floating point `2.0`.
    std::string out;
    switch (n.kind) {
        case Number::Kind::Unsigned:
            out = "integer `";
            append_u64(out, n.u);
            break;
        case Number::Kind::Signed:
            out = "integer `";
            append_i64(out, n.i);
            break;
        case Number::Kind::Float:
            out = "floating point `";
            append_float_described(out, n.f);
            break;
    }
    out.push_back('`');
    return out;
}

}  // namespace

std::string position_suffix(std::string_view text, std::size_t offset) {
    if (offset > text.size()) offset = text.size();
    std::size_t line = 1;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
    }
    std::string out = " at line ";
    append_u64(out, line);
    out += " column ";
    append_u64(out, offset - line_start);
    return out;
}

// An error recorded without an offset reports wherever the cursor stands when the text is built.
std::string Reader::error_text() const {
    const std::size_t offset = error_.offset == kNoOffset ? pos_ : error_.offset;
    return error_.message + position_suffix(text_, offset);
}

// Keeps only the first failure, so callers higher up can keep returning false without overwriting
// the original cause. Always returns false so it can end a return statement.
bool Reader::fail_at(std::string message, std::size_t offset) {
    if (!failed_) {
        failed_ = true;
        error_.message = std::move(message);
        error_.offset = offset;
    }
    return false;
}

bool Reader::fail_here(std::string message) {
    return fail_at(std::move(message), pos_);
}

bool Reader::fail_unpositioned(std::string message) {
    return fail_at(std::move(message), kNoOffset);
}

// Places the error one byte past pos_, so the column equals the 1-based index of the offending
// byte on its line. At the end of input, the error sits at the text size.
bool Reader::peek_error(std::string message) {
    return fail_at(std::move(message), at_end() ? text_.size() : pos_ + 1);
}

// Acts only on an error that has no offset yet; a positioned error keeps its place.
void Reader::fix_position_after(char closing) {
    if (!failed_ || error_.offset != kNoOffset) return;
    // Mirrors closing the container that was being read when the error was
    // found: blanks are passed and a closing bracket (or, in an array, a
    // comma and its blanks) is consumed before the position is taken.
    skip_blanks();
    if (peek_byte() == static_cast<unsigned char>(closing)) {
        ++pos_;
    } else if (closing == ']' && peek_byte() == ',') {
        ++pos_;
        skip_blanks();
    }
    // The error now points past the closing bracket, or past the comma and its blanks.
    error_.offset = pos_;
}

// Advances over blank bytes and stops at the first other byte or at the end of input.
void Reader::skip_blank_run() {
    while (pos_ < text_.size() && is_blank(static_cast<unsigned char>(text_[pos_]))) ++pos_;
}

// Chooses the end-of-input wording when nothing follows, otherwise reports the byte that stands
// where the colon should be.
void Reader::colon_error() {
    peek_error(at_end() ? "EOF while parsing an object" : "expected `:`");
}

void Reader::peek_value_error() {
    peek_error(at_end() ? "EOF while parsing a value" : "expected value");
}

// Uses one unit of the nesting budget before checking it, so the error comes when the budget
// reaches zero. It steps over the bracket and sets first_, so the first key or element needs no
// comma.
bool Reader::enter_nested() {
    if (--depth_left_ == 0) return peek_error("recursion limit exceeded");
    ++pos_;
    first_ = true;
    return true;
}

// When the next value is not an object, fail_invalid_type consumes it in order to name it in the
// message; "map" is the expected-type wording.
bool Reader::enter_object() {
    ValueKind kind;
    if (!peek_value(kind)) return false;
    if (kind != ValueKind::Object) return fail_invalid_type("map");
    return enter_nested();
}

bool Reader::enter_array() {
    ValueKind kind;
    if (!peek_value(kind)) return false;
    if (kind != ValueKind::Array) return fail_invalid_type("a sequence");
    return enter_nested();
}

// Call order for objects: a key returned here sets pending_colon_, so the next read first takes
// the colon. If the caller never read that value, it is skipped here. Duplicate keys are not
// detected. Example: `{"a":1,}` fails with "trailing comma" at the closing brace.
bool Reader::next_key_slow(std::string_view& key, bool& has_key) {
    if (failed_) return false;
    if (pending_colon_) {
        // The previous key's value was never read: pass over it.
        if (!skip_value()) return false;
    }
    skip_blanks();
    if (at_end()) return peek_error("EOF while parsing an object");
    unsigned char c = peek_byte();
    if (c == '}') {
        ++pos_;
        // Pairs with enter_nested, which opened this object.
        leave_nested();
        has_key = false;
        return true;
    }
    if (first_) {
        first_ = false;
        if (c != '"') return peek_error("key must be a string");
    } else if (c == ',') {
        ++pos_;
        skip_blanks();
        if (at_end()) return peek_error("EOF while parsing a value");
        c = peek_byte();
        // A comma followed directly by the closing brace is its own error.
        if (c == '}') return peek_error("trailing comma");
        if (c != '"') return peek_error("key must be a string");
    } else {
        return peek_error("expected `,` or `}`");
    }
    ++pos_;
    // With validate set, the key is checked as UTF-8. A key that had escapes points into scratch_,
    // so it stays valid only until the next decoded string.
    if (!parse_string_body(key, true)) return false;
    pending_colon_ = true;
    has_key = true;
    return true;
}

// Unlike next_key_slow, nothing unread is skipped here. The caller must read or skip each element
// before asking for the next, or the value's first byte is reported as "expected `,` or `]`".
bool Reader::next_element_slow(bool& has_element) {
    if (failed_) return false;
    skip_blanks();
    if (at_end()) return peek_error("EOF while parsing a list");
    const unsigned char c = peek_byte();
    if (c == ']') {
        ++pos_;
        leave_nested();
        has_element = false;
        return true;
    }
    if (first_) {
        first_ = false;
    } else if (c == ',') {
        ++pos_;
        skip_blanks();
        if (at_end()) return peek_error("EOF while parsing a value");
        if (peek_byte() == ']') return peek_error("trailing comma");
    } else {
        return peek_error("expected `,` or `]`");
    }
    has_element = true;
    return true;
}

// Closes an array after fields_read elements. In content_mode_, surplus elements are counted and
// skipped, e.g. "invalid length 3, expected 2 elements in sequence". Otherwise any surplus is an
// error at once.
bool Reader::end_fixed_array(std::size_t fields_read) {
    if (failed_) return false;
    if (content_mode_) {
        std::size_t total = fields_read;
        for (;;) {
            bool more;
            if (!next_element(more)) return false;
            if (!more) break;
            ++total;
            if (!skip_value()) return false;
        }
        // No surplus elements, so the array has already been closed through next_element.
        if (total == fields_read) return true;
        std::string message = "invalid length ";
        append_u64(message, total);
        message += ", expected ";
        append_u64(message, fields_read);
        message += fields_read == 1 ? " element in sequence" : " elements in sequence";
        return fail_here(std::move(message));
    }
    skip_blanks();
    if (at_end()) return peek_error("EOF while parsing a list");
    const unsigned char c = peek_byte();
    if (c == ']') {
        ++pos_;
        leave_nested();
        return true;
    }
    if (c == ',') {
        ++pos_;
        skip_blanks();
        // A comma followed by `]` is reported as a trailing comma; any other surplus is reported
        // as trailing characters.
        if (peek_byte() == ']' && !at_end()) return peek_error("trailing comma");
    }
    return peek_error("trailing characters");
}

// Matches the rest of a literal byte by byte. The cursor moves past a mismatching byte, so the
// error points just after it, e.g. "nul!" fails after the '!'.
bool Reader::parse_ident(std::string_view rest) {
    for (char expected : rest) {
        if (at_end()) return fail_here("EOF while parsing a value");
        if (text_[pos_++] != expected) return fail_here("expected ident");
    }
    return true;
}

// peek_value leaves the cursor on the first letter; the ++ passes the 'n' before the rest is
// matched.
bool Reader::read_null() {
    ValueKind kind;
    if (!peek_value(kind)) return false;
    if (kind != ValueKind::Null) return fail_invalid_type("unit");
    ++pos_;
    return parse_ident("ull");
}

bool Reader::read_bool(bool& value) {
    ValueKind kind;
    if (!peek_value(kind)) return false;
    if (kind != ValueKind::Bool) return fail_invalid_type("a boolean");
    // The first letter alone decides the value, and parse_ident then checks the remaining letters
    // of that literal.
    value = text_[pos_++] == 't';
    return parse_ident(value ? "rue" : "alse");
}

bool Reader::read_number(Number& value) {
    return read_number_as(value, Convert::All);
}

// Integers are converted, but a float keeps only its kind and text: f is left unset and its range
// is not checked.
bool Reader::read_number_text(Number& value) {
    return read_number_as(value, Convert::Integers);
}

bool Reader::read_number_as(Number& value, Convert convert) {
    ValueKind kind;
    if (!peek_value(kind)) return false;
    if (kind != ValueKind::Number) return fail_invalid_type("a number");
    const bool negative = text_[pos_] == '-';
    if (negative) ++pos_;
    return parse_number_body(negative, value, convert);
}

// The cursor must be just past an optional '-'; start backs up to include the sign in value.text.
// The first 19 digits are added without checks, since 10^19 - 1 is below UINT64_MAX. Later digits
// set overflow, and an integer that overflows becomes a float.
bool Reader::parse_number_body(bool negative, Number& value, Convert convert) {
    const std::size_t start = negative ? pos_ - 1 : pos_;
    if (at_end()) return fail_here("EOF while parsing a value");
    const auto first = static_cast<unsigned char>(text_[pos_++]);
    std::uint64_t magnitude = first - '0';
    bool overflow = false;
    if (first == '0') {
        // A leading zero may not be followed by another digit, so "01" is invalid.
        if (is_digit(peek_byte())) return peek_error("invalid number");
    } else if (first >= '1' && first <= '9') {
        // Nineteen digits always fit 64 bits; only later ones are checked.
        const std::size_t unchecked_end = std::min(text_.size(), pos_ + 18);
        while (pos_ < unchecked_end && is_digit(static_cast<unsigned char>(text_[pos_]))) {
            magnitude = magnitude * 10 + static_cast<unsigned>(text_[pos_++] - '0');
        }
        while (is_digit(peek_byte())) {
            const unsigned digit = text_[pos_++] - '0';
            // After overflow, magnitude wraps, but it is no longer used because is_float is
            // already set.
            if (magnitude > (UINT64_MAX - digit) / 10) overflow = true;
            magnitude = magnitude * 10 + digit;
        }
    } else {
        return fail_here("invalid number");
    }
    // e.g. 18446744073709551616 does not fit in 64 bits and becomes a float.
    bool is_float = overflow;
    if (peek_byte() == '.') {
        is_float = true;
        ++pos_;
        if (!is_digit(peek_byte())) {
            return peek_error(at_end() ? "EOF while parsing a value" : "invalid number");
        }
        while (is_digit(peek_byte())) ++pos_;
    }
    if (peek_byte() == 'e' || peek_byte() == 'E') {
        is_float = true;
        ++pos_;
        if (peek_byte() == '+' || peek_byte() == '-') ++pos_;
        if (at_end()) return fail_here("EOF while parsing a value");
        if (!is_digit(static_cast<unsigned char>(text_[pos_++])))
            return fail_here("invalid number");
        while (is_digit(peek_byte())) ++pos_;
    }
    value.text = std::string_view(text_.data() + start, pos_ - start);
    if (convert == Convert::None) return true;
    if (!is_float) {
        if (!negative) {
            value.kind = Number::Kind::Unsigned;
            value.u = magnitude;
            return true;
        }
        // A negative integer fits when its magnitude is at most 2^63. Larger ones fall through to
        // become floats.
        if (magnitude <= static_cast<std::uint64_t>(INT64_MAX) + 1) {
            value.kind = Number::Kind::Signed;
            // Unsigned negation wraps, and the C++20 conversion to signed is modular: magnitude
            // 2^63 gives INT64_MIN, and "-5" gives -5. "-0" becomes a Signed zero.
            value.i = magnitude == 0 ? 0 : static_cast<std::int64_t>(0 - magnitude);
            return true;
        }
    }
    value.kind = Number::Kind::Float;
    // In Integers mode a float is returned without conversion; in All mode it is parsed and its
    // range is checked.
    return convert == Convert::Integers || convert_float(value);
}

// from_chars parses the whole text, sign included. Any unparsed remainder counts as an invalid
// number.
bool Reader::convert_float(Number& value) {
    const bool negative = value.text.starts_with('-');
    const char* begin = value.text.data();
    const char* end = begin + value.text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value.f);
    if (ec == std::errc::result_out_of_range) {
        // Too small rounds to zero; too large is refused.
        if (!decimal_text_overflows(value.text)) {
            value.f = negative ? -0.0 : 0.0;
            return true;
        }
        return fail_here(std::string(kNumberOutOfRange));
    }
    // An infinite result is refused with the same message as a value too large for a double.
    if (ec != std::errc() || ptr != end) return fail_here("invalid number");
    if (std::isinf(value.f)) return fail_here(std::string(kNumberOutOfRange));
    return true;
}

bool Reader::decode_hex_escape(std::uint16_t& unit) {
    // With fewer than four bytes left, the cursor moves to the end, so the EOF error points at the
    // end of input.
    if (text_.size() - pos_ < 4) {
        pos_ = text_.size();
        return fail_here("EOF while parsing a string");
    }
    unsigned v = 0;
    bool ok = true;
    for (int k = 0; k < 4; ++k) {
        const int h = hex_value(static_cast<unsigned char>(text_[pos_ + k]));
        if (h < 0) ok = false;
        v = (v << 4) | static_cast<unsigned>(h < 0 ? 0 : h);
    }
    // All four bytes are consumed before a bad digit is reported, so the error points past them.
    pos_ += 4;
    if (!ok) return fail_here("invalid escape");
    unit = static_cast<std::uint16_t>(v);
    return true;
}

bool Reader::parse_escape(bool validate, char*& out) {
    if (at_end()) return fail_here("EOF while parsing a string");
    const char c = text_[pos_++];
    switch (c) {
        case '"': *out++ = '"'; return true;
        case '\\': *out++ = '\\'; return true;
        case '/': *out++ = '/'; return true;
        case 'b': *out++ = '\b'; return true;
        case 'f': *out++ = '\f'; return true;
        case 'n': *out++ = '\n'; return true;
        case 'r': *out++ = '\r'; return true;
        case 't': *out++ = '\t'; return true;
        case 'u': break;
        default: return fail_here("invalid escape");
    }
    std::uint16_t n;
    if (!decode_hex_escape(n)) return false;
    // With validate set, a trail surrogate that comes first is refused.
    if (validate && n >= 0xDC00 && n <= 0xDFFF) {
        return fail_here("lone leading surrogate in hex escape");
    }
    for (;;) {
        if (n < 0xD800 || n > 0xDBFF) {
            out = write_utf8(out, n);
            return true;
        }
        // Without validate, an unpaired lead is written as its own three bytes. A following
        // non-trail unit then goes around the loop again as a fresh unit, and that unit may itself
        // be a lead.
        const std::uint16_t lead = n;
        for (char expected : {'\\', 'u'}) {
            if (at_end()) return fail_here("EOF while parsing a string");
            if (text_[pos_] != expected) {
                if (validate) {
                    // Steps past the unexpected byte so the error points after it.
                    ++pos_;
                    return fail_here("unexpected end of hex escape");
                }
                out = write_utf8(out, lead);
                return true;
            }
            ++pos_;
        }
        std::uint16_t trail;
        if (!decode_hex_escape(trail)) return false;
        if (trail < 0xDC00 || trail > 0xDFFF) {
            if (validate) return fail_here("lone leading surrogate in hex escape");
            out = write_utf8(out, lead);
            n = trail;
            continue;
        }
        out = write_utf8(out, ((std::uint32_t(lead) - 0xD800) << 10 | (trail - 0xDC00)) + 0x10000);
        return true;
    }
}

// Checks the whole decoded string once, after all escapes are resolved.
bool Reader::check_utf8(std::string_view value) {
    return valid_utf8(value) || fail_here("invalid unicode code point");
}

// The bytes from pos_ up to i are plain and are copied as they are; decoding resumes at i. The
// result is a view into scratch_, valid until scratch_ is next rewritten. Bytes of 0x80 and above
// are copied unchecked, and check_utf8 runs at the end only when validate is set.
bool Reader::parse_escaped_string(std::string_view& value, bool validate, std::size_t i) {
    const std::size_t start = pos_;
    const std::size_t n = text_.size();
    // Escapes never make the text longer: the rest of the input bounds the
    // decoded string, which is written straight into the scratch buffer.
    bool ok = true;
    // Sizes the buffer to all remaining input; the value the lambda returns trims scratch_ to the
    // decoded length.
    scratch_.resize_and_overwrite(n - start, [&](char* buffer, std::size_t) {
        char* out = buffer;
        std::memcpy(out, text_.data() + start, i - start);
        out += i - start;
        pos_ = i;
        for (;;) {
            if (at_end()) {
                ok = fail_here("EOF while parsing a string");
                break;
            }
            const auto c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                ++pos_;
                break;
            }
            if (c == '\\') {
                ++pos_;
                if (!parse_escape(validate, out)) {
                    ok = false;
                    break;
                }
                continue;
            }
            if (c < 0x20) {
                ++pos_;
                ok = fail_here("control character (\\u0000-\\u001F) found while parsing a string");
                break;
            }
            // Copy the plain run eight bytes at a time. Each word is stored
            // whole: the decoded text never passes the input read so far, so
            // the buffer has room; the output then advances to the first hit.
            while (pos_ + 8 <= n) {
                // Stores all eight bytes before testing them. The decoded text never outgrows the
                // input consumed so far, so the buffer has room for the whole word, and bytes past
                // a hit are later overwritten.
                const std::uint64_t w = load_word(text_.data() + pos_);
                std::memcpy(out, &w, sizeof w);
                const std::uint64_t hits = special_bytes(w);
                if (hits == 0) {
                    pos_ += 8;
                    out += 8;
                    continue;
                }
                // The lowest set bit of hits, divided by eight, gives how many plain bytes come
                // before the first flagged one.
                const auto k = static_cast<std::size_t>(__builtin_ctzll(hits)) / 8;
                pos_ += k;
                out += k;
                break;
            }
            // Fewer than eight bytes remain, so scan_plain_run finds the end of the plain run byte
            // by byte.
            if (pos_ + 8 > n) {
                const std::size_t j = scan_plain_run(text_, pos_).end;
                std::memcpy(out, text_.data() + pos_, j - pos_);
                out += j - pos_;
                pos_ = j;
            }
        }
        return static_cast<std::size_t>(out - buffer);
    });
    if (!ok) return false;
    // value is only assigned once the whole string has decoded; on failure the caller's view is
    // left unchanged.
    value = scratch_;
    return !validate || check_utf8(value);
}

bool Reader::read_string(std::string_view& value) {
    return read_string_typed(value, "a string");
}

// wanted is only used as the expected-type wording in a type error.
bool Reader::read_string_typed(std::string_view& value, std::string_view wanted) {
    ValueKind kind;
    if (!peek_value(kind)) return false;
    if (kind != ValueKind::String) return fail_invalid_type(wanted);
    ++pos_;
    return parse_string_body(value, true);
}

bool Reader::skip_value() {
    return skip_value_checked(false);
}

bool Reader::skip_buffered_value() {
    return skip_value_checked(true);
}

// Checks the next value as strictly as a later read would, then returns its raw text as a view
// into text_, so it can be read again afterwards.
bool Reader::buffer_value(std::string_view& span) {
    if (failed_ || !take_colon()) return false;
    skip_blanks();
    const std::size_t start = pos_;
    if (!skip_value_checked(true)) return false;
    span = text_.substr(start, pos_ - start);
    return true;
}

// The open vector records one entry per unclosed container, so skipping costs no recursion.
// RestoreDepth puts depth_left_ back on every return, so a buffered skip spends nesting budget
// only while inside its own containers.
bool Reader::skip_value_checked(bool buffered) {
    if (failed_ || !take_colon()) return false;
    // Iterative, so skipped values of any depth cost no stack. A buffered
    // value counts against the nesting limit and has its strings checked,
    // as it will be read later; a value that is only skipped does not.
    std::vector<bool> open;  // true: object
    const int depth_on_entry = depth_left_;
    struct RestoreDepth {
        int& depth;
        int saved;
        ~RestoreDepth() { depth = saved; }
    } restore{depth_left_, depth_on_entry};
    for (;;) {
        skip_blanks();
        if (at_end()) return peek_error("EOF while parsing a value");
        const unsigned char c = peek_byte();
        bool opened = false;
        switch (c) {
            case 'n':
                ++pos_;
                if (!parse_ident("ull")) return false;
                break;
            case 't':
                ++pos_;
                if (!parse_ident("rue")) return false;
                break;
            case 'f':
                ++pos_;
                if (!parse_ident("alse")) return false;
                break;
            case '"': {
                ++pos_;
                std::string_view ignored;
                if (!parse_string_body(ignored, buffered)) return false;
                break;
            }
            case '[':
            case '{':
                if (buffered && --depth_left_ == 0) return peek_error("recursion limit exceeded");
                ++pos_;
                open.push_back(c == '{');
                opened = true;
                break;
            default:
                if (c == '-' || is_digit(c)) {
                    // Syntax only: a skipped or buffered number is converted
                    // (and its range checked) only when something reads it.
                    Number ignored;
                    if (c == '-') ++pos_;
                    if (!parse_number_body(c == '-', ignored, Convert::None)) return false;
                    break;
                }
                return peek_error("expected value");
        }
        // Close whatever ends here, then stop at the next member or element.
        bool accept_comma = !opened;
        // A scalar outside any container is the whole value.
        if (!opened && open.empty()) return true;
        for (;;) {
            skip_blanks();
            const bool object = open.back();
            if (at_end()) {
                return peek_error(object ? "EOF while parsing an object"
                                         : "EOF while parsing a list");
            }
            const unsigned char d = peek_byte();
            // A comma ends this step; the next key or element is read below or on the next pass.
            if (d == ',' && accept_comma) {
                ++pos_;
                break;
            }
            // A closer pops one level. The enclosing container, if any, may then take a comma or
            // close too.
            if (d == (object ? '}' : ']')) {
                ++pos_;
                open.pop_back();
                if (buffered) ++depth_left_;
                if (open.empty()) return true;
                accept_comma = true;
                continue;
            }
            // With no comma or closer here, the byte must start the value of an empty-so-far
            // container.
            if (accept_comma)
                return peek_error(object ? "expected `,` or `}`" : "expected `,` or `]`");
            break;
        }
        // Inside an object, each new member needs its key and colon before its value. Keys are
        // UTF-8-checked only when buffered.
        if (open.back()) {
            skip_blanks();
            if (at_end()) return peek_error("EOF while parsing an object");
            if (peek_byte() != '"') return peek_error("key must be a string");
            ++pos_;
            std::string_view ignored;
            if (!parse_string_body(ignored, buffered)) return false;
            skip_blanks();
            if (at_end()) return peek_error("EOF while parsing an object");
            if (peek_byte() != ':') return peek_error("expected `:`");
            ++pos_;
        }
    }
}

// After the top-level value only blanks may remain; anything else is reported as trailing
// characters.
bool Reader::finish() {
    if (failed_) return false;
    skip_blanks();
    if (!at_end()) return peek_error("trailing characters");
    return true;
}

// Consumes the unexpected value to describe it, e.g. "invalid type: string \"abc\", expected a
// number". A container is named by its bracket alone and is not consumed, so the error points at
// the bracket.
bool Reader::fail_invalid_type(std::string_view wanted) {
    if (failed_ || !take_colon()) return false;
    skip_blanks();
    if (at_end()) return peek_error("EOF while parsing a value");
    std::string found;
    const unsigned char c = peek_byte();
    switch (c) {
        case 'n':
            ++pos_;
            if (!parse_ident("ull")) return false;
            found = "unit value";
            break;
        case 't':
        case 'f':
            ++pos_;
            if (!parse_ident(c == 't' ? "rue" : "alse")) return false;
            found = c == 't' ? "boolean `true`" : "boolean `false`";
            break;
        case '"': {
            ++pos_;
            std::string_view s;
            if (!parse_string_body(s, true)) return false;
            found = "string ";
            append_debug_string(found, s);
            break;
        }
        case '[': found = "sequence"; break;
        case '{': found = "map"; break;
        default: {
            if (c != '-' && !is_digit(c)) return peek_error("expected value");
            Number n;
            if (c == '-') ++pos_;
            // The number is parsed with the default conversion so the message can show its value.
            if (!parse_number_body(c == '-', n)) return false;
            found = describe_number(n);
        }
    }
    return fail_here("invalid type: " + found + ", expected " + std::string(wanted));
}

// A Signed number comes only from text with a '-', so a Signed zero is "-0" and reads as 0. Other
// negatives fail with "invalid value", and floats fail with "invalid type".
bool Reader::read_u64(std::uint64_t& value, std::string_view wanted) {
    ValueKind kind;
    if (!peek_value(kind)) return false;
    if (kind != ValueKind::Number) return fail_invalid_type(wanted);
    Number n;
    if (!read_number(n)) return false;
    switch (n.kind) {
        case Number::Kind::Unsigned: value = n.u; return true;
        case Number::Kind::Signed:
            if (n.i == 0) {
                value = 0;
                return true;
            }
            return fail_here("invalid value: " + describe_number(n) + ", expected " +
                             std::string(wanted));
        case Number::Kind::Float: break;
    }
    return fail_here("invalid type: " + describe_number(n) + ", expected " + std::string(wanted));
}

// An unsigned value above INT64_MAX, e.g. 9223372036854775808, fails as "invalid value".
bool Reader::read_i64(std::int64_t& value, std::string_view wanted) {
    ValueKind kind;
    if (!peek_value(kind)) return false;
    if (kind != ValueKind::Number) return fail_invalid_type(wanted);
    Number n;
    if (!read_number(n)) return false;
    switch (n.kind) {
        case Number::Kind::Unsigned:
            if (n.u <= static_cast<std::uint64_t>(INT64_MAX)) {
                value = static_cast<std::int64_t>(n.u);
                return true;
            }
            return fail_here("invalid value: " + describe_number(n) + ", expected " +
                             std::string(wanted));
        case Number::Kind::Signed: value = n.i; return true;
        case Number::Kind::Float: break;
    }
    return fail_here("invalid type: " + describe_number(n) + ", expected " + std::string(wanted));
}

bool Reader::read_f64(double& value, std::string_view wanted) {
    ValueKind kind;
    if (!peek_value(kind)) return false;
    if (kind != ValueKind::Number) return fail_invalid_type(wanted);
    Number n;
    if (!read_number(n)) return false;
    // Integers are converted to double, so values above 2^53 may be rounded.
    value = number_as_double(n);
    return true;
}

// Converts each number kind to a double, so integers also read as floats.
double number_as_double(const Number& n) {
    switch (n.kind) {
        case Number::Kind::Unsigned: return static_cast<double>(n.u);
        case Number::Kind::Signed: return static_cast<double>(n.i);
        case Number::Kind::Float: return n.f;
    }
    // Reached only if kind holds a value outside the three listed.
    return n.f;
}

// Exposes the type-error wording for numbers outside this file.
std::string describe_found(const Number& n) {
    return describe_number(n);
}

}  // namespace zentak::json
