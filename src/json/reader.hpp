#pragma once

// A pull reader over one JSON text. It reads values straight into the
// caller's types (no document tree) and reports the first error with the
// message and byte offset that the " at line L column C" suffix is built from.
//
// Every reading function returns false on failure and leaves the error in
// the reader; the first error sticks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "json/string_scan.hpp"

namespace zentak::json {

inline constexpr int kNestingLimit = 128;

// The one error a number's syntax does not show: it reads as a double only
// when the double is finite.
inline constexpr std::string_view kNumberOutOfRange = "number out of range";

// A JSON number as read: integers stay exact where 64 bits allow, anything
// else (fractions, exponents, integers beyond 64 bits) is a double.
struct Number {
    enum class Kind { Unsigned, Signed, Float };
    Kind kind = Kind::Unsigned;
    std::uint64_t u = 0;    // Unsigned
    std::int64_t i = 0;     // Signed (always negative, or -0 read as 0)
    double f = 0.0;         // Float
    std::string_view text;  // the number as written
};

enum class ValueKind { Null, Bool, Number, String, Array, Object };

struct Error {
    std::string message;
    std::size_t offset = 0;  // byte offset the position suffix is computed from
};

// Where a text stops being well-formed UTF-8 (no overlongs, no surrogates,
// nothing above U+10FFFF): the bytes [start, end) and why.
struct Utf8Fault {
    std::size_t start = 0;
    std::size_t end = 0;
    const char* reason = "";
};
bool valid_utf8(std::string_view s, Utf8Fault* fault = nullptr);

double number_as_double(const Number& n);
// "integer `5`", "floating point `2.5`": how a number is named in errors.
std::string describe_found(const Number& n);

// " at line L column C" for a byte offset into text.
std::string position_suffix(std::string_view text, std::size_t offset);

class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::string_view text() const { return text_; }
    std::size_t offset() const { return pos_; }
    bool failed() const { return failed_; }
    const Error& error() const { return error_; }
    // The error as printed: message plus position suffix.
    std::string error_text() const;

    // Skips blanks and tells what kind of value comes next; fails with
    // "EOF while parsing a value" or "expected value".
    bool peek_value(ValueKind& kind) {
        if (failed_ || !take_colon()) return false;
        skip_blanks();
        if (!at_end()) {
            const std::uint8_t start = kValueStarts[static_cast<unsigned char>(text_[pos_])];
            if (start != kNoValue) {
                kind = static_cast<ValueKind>(start);
                return true;
            }
        }
        peek_value_error();
        return false;
    }

    // A place in the text to come back to: reading again from a mark after
    // a failed attempt starts afresh, the error forgotten.
    struct Mark {
        std::size_t pos;
        int depth_left;
        bool first;
        bool pending_colon;
    };
    Mark mark() const { return {pos_, depth_left_, first_, pending_colon_}; }
    void reset(const Mark& m) {
        pos_ = m.pos;
        depth_left_ = m.depth_left;
        first_ = m.first;
        pending_colon_ = m.pending_colon;
        failed_ = false;
        error_ = Error{};
    }

    // Objects: enter_object, then next_key until it reports no more keys (it
    // then has consumed the closing brace). The key text is valid until the
    // next call.
    bool enter_object();
    bool next_key(std::string_view& key, bool& has_key) {
        // The common cases inline: a key right after the brace or a comma,
        // and the closing brace.
        if (!failed_ && !pending_colon_) {
            skip_blanks();
            if (pos_ < text_.size() && text_[pos_] == '}') {
                ++pos_;
                leave_nested();
                has_key = false;
                return true;
            }
            if (pos_ + 1 < text_.size()) {
                const char c = text_[pos_];
                if (first_ ? c == '"' : c == ',' && text_[pos_ + 1] == '"') {
                    pos_ += first_ ? 1 : 2;
                    first_ = false;
                    if (!parse_string_body(key, true)) return false;
                    pending_colon_ = true;
                    has_key = true;
                    return true;
                }
            }
        }
        return next_key_slow(key, has_key);
    }

    // Arrays: enter_array, then next_element until it reports the end (the
    // closing bracket is then consumed). For arrays read as fixed-size
    // records, end_fixed_array consumes the rest after the last field.
    bool enter_array();
    bool next_element(bool& has_element) {
        // The common case inline: the first element, or a comma and a value.
        if (!failed_) {
            skip_blanks();
            if (pos_ + 1 < text_.size()) {
                const char c = text_[pos_];
                const char after = text_[pos_ + 1];
                if (first_ ? c != ']'
                           : c == ',' && static_cast<unsigned char>(after) > ' ' && after != ']') {
                    pos_ += first_ ? 0 : 1;
                    first_ = false;
                    has_element = true;
                    return true;
                }
            }
        }
        return next_element_slow(has_element);
    }
    bool end_fixed_array(std::size_t fields_read);

    // Content mode reads values that were already checked and buffered: an
    // array longer than the fields read is then an invalid length rather
    // than trailing characters.
    void set_content_mode() { content_mode_ = true; }
    bool content_mode() const { return content_mode_; }

    // Skips a value for later reading, checking it as if it were read now
    // (string contents, nesting limit), numbers aside: their range is
    // checked when they are read.
    bool skip_buffered_value();
    // The text of the next value, checked as by skip_buffered_value.
    bool buffer_value(std::string_view& span);

    bool read_null();
    bool read_bool(bool& value);
    bool read_number(Number& value);
    // As read_number, but a fraction or exponent is left as its text (kind
    // Float, f unset) for a caller that may read the text exactly; such a
    // caller then calls convert_float if it needs the double after all.
    bool read_number_text(Number& value);
    // The double of a number read by read_number_text, with read_number's
    // errors ("number out of range") at the position just after the number.
    bool convert_float(Number& value);
    // Decoded string; valid until the next read.
    bool read_string(std::string_view& value);
    // After a read_string whose value had escapes (so it does not lie in the
    // text): hands over the decoded text without copying it.
    std::string take_decoded() { return std::move(scratch_); }
    // Skips any value, checking its syntax alone (no nesting limit, no
    // number range).
    bool skip_value();
    bool skip_value_checked(bool buffered);
    // After the top-level value: only blanks may follow.
    bool finish();

    // Typed scalars with the standard type errors ("invalid type: <found>,
    // expected <wanted>"). `wanted` is the expected-part text.
    bool read_u64(std::uint64_t& value, std::string_view wanted = "u64");
    bool read_i64(std::int64_t& value, std::string_view wanted = "i64");
    bool read_f64(double& value, std::string_view wanted = "f64");
    bool read_string_typed(std::string_view& value, std::string_view wanted = "a string");

    // Fails with "invalid type: <what comes next>, expected <wanted>"; the
    // value is read to describe it, so the position is after it (before it
    // for arrays and objects).
    bool fail_invalid_type(std::string_view wanted);
    // Fails with a message at the current offset.
    bool fail_here(std::string message);
    bool fail_at(std::string message, std::size_t offset);
    // An error found while interpreting values already read (a buffered
    // object, a missing field): it takes its position when the enclosing
    // container is closed by fix_position_after.
    bool fail_unpositioned(std::string message);
    void fix_position_after(char closing);

  private:
    bool at_end() const { return pos_ >= text_.size(); }
    // Next byte without consuming; 0 at the end (NUL bytes never start a
    // token, so 0 works as the end marker where only token starts matter).
    unsigned char peek_byte() const {
        return at_end() ? 0 : static_cast<unsigned char>(text_[pos_]);
    }
    // Compact JSON has few blanks: the first byte is mostly a token's.
    void skip_blanks() {
        if (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) > ' ') return;
        skip_blank_run();
    }
    void skip_blank_run();
    // After a key, the colon is read by whatever reads the value; this lets
    // the caller refuse a duplicate key before the colon.
    bool take_colon() {
        if (!pending_colon_) return true;
        skip_blanks();
        if (at_end() || text_[pos_] != ':') {
            colon_error();
            return false;
        }
        ++pos_;
        pending_colon_ = false;
        return true;
    }
    void colon_error();
    // The error of a peek that found no value.
    void peek_value_error();

    // The kind of value each byte starts, or kNoValue.
    static constexpr std::uint8_t kNoValue = 0xFF;
    static constexpr std::array<std::uint8_t, 256> kValueStarts = [] {
        std::array<std::uint8_t, 256> starts{};
        starts.fill(kNoValue);
        const auto set = [&](char c, ValueKind kind) {
            starts[static_cast<unsigned char>(c)] = static_cast<std::uint8_t>(kind);
        };
        set('{', ValueKind::Object);
        set('[', ValueKind::Array);
        set('"', ValueKind::String);
        set('t', ValueKind::Bool);
        set('f', ValueKind::Bool);
        set('n', ValueKind::Null);
        set('-', ValueKind::Number);
        for (char c = '0'; c <= '9'; ++c) set(c, ValueKind::Number);
        return starts;
    }();
    // Errors at the byte about to be read ("peek" errors point one past it).
    bool peek_error(std::string message);

    bool next_key_slow(std::string_view& key, bool& has_key);
    bool next_element_slow(bool& has_element);
    bool enter_nested();
    // A closed container was a value of the one around it, which has thus
    // read its first element or key.
    void leave_nested() {
        ++depth_left_;
        first_ = false;
    }
    bool parse_ident(std::string_view rest);
    // How much of a number is converted: nothing (the syntax is checked and
    // value.text set), integers only, or everything.
    enum class Convert { None, Integers, All };
    bool parse_number_body(bool negative, Number& value, Convert convert = Convert::All);
    bool read_number_as(Number& value, Convert convert);
    // The fast path of a string without escapes is inline; a string with
    // escapes is decoded out of line.
    bool parse_string_body(std::string_view& value, bool validate) {
        const PlainRun run = scan_plain_run(text_, pos_);
        if (run.end < text_.size() && text_[run.end] == '"') {
            value = std::string_view(text_.data() + pos_, run.end - pos_);
            pos_ = run.end + 1;
            return !validate || !run.non_ascii || check_utf8(value);
        }
        return parse_escaped_string(value, validate, run.end);
    }
    bool parse_escaped_string(std::string_view& value, bool validate, std::size_t plain_end);
    bool check_utf8(std::string_view value);
    bool parse_escape(bool validate, char*& out);
    bool decode_hex_escape(std::uint16_t& unit);

    std::string_view text_;
    std::size_t pos_ = 0;
    bool pending_colon_ = false;
    bool content_mode_ = false;
    int depth_left_ = kNestingLimit;
    // The open container has no element or key read yet.
    bool first_ = false;
    bool failed_ = false;
    Error error_;
    std::string scratch_;
};

}  // namespace zentak::json
