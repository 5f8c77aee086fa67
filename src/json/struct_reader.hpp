#pragma once

// Reading of record structs in their two forms, an object by key or an
// array by position, with the standard missing, duplicate and length errors.

#include <cstddef>
#include <string>
#include <string_view>

#include "json/number_format.hpp"
#include "json/reader.hpp"

namespace zentak::json {

struct Field {
    enum class Presence {
        Required,   // in both forms
        Optional,   // may be absent from the object form; the array form has it
        Defaulted,  // may be absent from either form
    };
    std::string_view name;
    Presence presence = Presence::Required;
};

// "invalid length 2, expected struct Symbol with 2 elements"
inline std::string invalid_length(std::size_t found, std::string_view expecting,
                                  std::size_t count) {
    std::string message = "invalid length ";
    json::append_u64(message, found);
    message += ", expected ";
    message += expecting;
    message += " with ";
    json::append_u64(message, count);
    message += count == 1 ? " element" : " elements";
    return message;
}

// Built by appending: GCC 12 warns falsely on chains of string additions.
inline std::string quoted_message(std::string_view head, std::string_view name) {
    std::string message(head);
    message += '`';
    message += name;
    message += '`';
    return message;
}

inline std::string duplicate_field(std::string_view name) {
    return quoted_message("duplicate field ", name);
}

inline std::string missing_field(std::string_view name) {
    return quoted_message("missing field ", name);
}

// Reads the struct at the reader's position. `expecting` names it
// ("struct TradePrint"); read_field(reader, i) reads field i. Fields that
// may be absent are left to the caller's defaults; in the object form
// unknown keys are skipped.
template <std::size_t N, typename ReadField>
bool read_struct(json::Reader& r, std::string_view expecting, const Field (&fields)[N],
                 ReadField&& read_field) {
    json::ValueKind kind;
    if (!r.peek_value(kind)) return false;
    if (kind == json::ValueKind::Array) {
        if (!r.enter_array()) return false;
        for (std::size_t i = 0; i < N; ++i) {
            bool more;
            if (!r.next_element(more)) return false;
            if (!more) {
                // The array ended: the rest must all be defaulted fields.
                for (std::size_t j = i; j < N; ++j) {
                    if (fields[j].presence != Field::Presence::Defaulted) {
                        return r.fail_here(invalid_length(i, expecting, N));
                    }
                }
                return true;
            }
            if (!read_field(r, i)) {
                r.fix_position_after(']');
                return false;
            }
        }
        return r.end_fixed_array(N);
    }
    if (kind != json::ValueKind::Object) return r.fail_invalid_type(expecting);
    if (!r.enter_object()) return false;
    bool seen[N] = {};
    // Keys mostly come in the fields' order, so the search for a key starts
    // at the field after the one found last.
    std::size_t expected = 0;
    for (;;) {
        std::string_view key;
        bool more;
        if (!r.next_key(key, more)) return false;
        if (!more) break;
        std::size_t i = expected;
        std::size_t tried = 0;
        for (; tried < N && fields[i].name != key; ++tried) i = i + 1 == N ? 0 : i + 1;
        if (tried == N) {
            if (!r.skip_value()) return false;
            continue;
        }
        expected = i + 1 == N ? 0 : i + 1;
        if (seen[i]) {
            r.fail_unpositioned(duplicate_field(fields[i].name));
            r.fix_position_after('}');
            return false;
        }
        seen[i] = true;
        if (!read_field(r, i)) {
            r.fix_position_after('}');
            return false;
        }
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (!seen[i] && fields[i].presence == Field::Presence::Required) {
            return r.fail_here(missing_field(fields[i].name));
        }
    }
    return true;
}

// "`a`", "`a` or `b`", "one of `a`, `b`, `c`": the expected part of an
// unknown-variant error.
template <std::size_t N>
std::string expected_variants(const std::string_view (&names)[N]) {
    std::string out;
    if constexpr (N == 2) {
        out = quoted_message("", names[0]);
        out += quoted_message(" or ", names[1]);
    } else {
        out = "one of ";
        for (std::size_t i = 0; i < N; ++i) out += quoted_message(i > 0 ? ", " : "", names[i]);
    }
    return out;
}

template <std::size_t N>
bool find_variant(json::Reader& r, std::string_view name, const std::string_view (&names)[N],
                  std::size_t& index) {
    for (index = 0; index < N; ++index) {
        if (names[index] == name) return true;
    }
    std::string message = quoted_message("unknown variant ", name);
    message += ", expected ";
    message += expected_variants(names);
    return r.fail_here(std::move(message));
}

}  // namespace zentak::json
