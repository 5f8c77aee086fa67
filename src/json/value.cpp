/*
 * Builds a tree of values from a Reader. read_value peeks at the kind and then recurses through
 * arrays and objects. Object members are sorted by key with repeated keys reduced to the last one,
 * and find depends on that order for its binary search. A string without escapes is kept as a view
 * into the reader's text, which must therefore outlive the Value; a decoded string is moved out of
 * the reader's buffer. read_document also requires that only blanks follow.
 */
#include "json/value.hpp"

#include <algorithm>

namespace zentak::json {

const Value* Value::find(std::string_view key) const {
    auto it =
        std::lower_bound(members_.begin(), members_.end(), key,
                         [](const auto& member, std::string_view k) { return member.first < k; });
    // lower_bound gives the first key not less than the one sought; the key is absent if that is
    // the end or a different key.
    if (it == members_.end() || it->first != key) return nullptr;
    return &it->second;
}

bool read_value(Reader& reader, Value& out) {
    ValueKind kind;
    if (!reader.peek_value(kind)) return false;
    out.kind_ = kind;
    switch (kind) {
        case ValueKind::Null: return reader.read_null();
        case ValueKind::Bool: return reader.read_bool(out.boolean_);
        case ValueKind::Number: return reader.read_number(out.number_);
        case ValueKind::String: {
            std::string_view s;
            if (!reader.read_string(s)) return false;
            const auto text = reader.text();
            // A string without escapes points into the text. A decoded string lives in the
            // reader's buffer, which the next read overwrites, so it is taken instead.
            if (s.data() >= text.data() && s.data() + s.size() <= text.data() + text.size()) {
                out.string_ = s;
            } else {
                out.owned_ = true;
                out.owned_string_ = reader.take_decoded();
            }
            return true;
        }
        case ValueKind::Array: {
            if (!reader.enter_array()) return false;
            for (;;) {
                bool more;
                if (!reader.next_element(more)) return false;
                if (!more) return true;
                // The element is appended first and then filled in place. If the read fails, the
                // partly filled element stays in the array.
                out.items_.emplace_back();
                if (!read_value(reader, out.items_.back())) return false;
            }
        }
        case ValueKind::Object: {
            if (!reader.enter_object()) return false;
            for (;;) {
                std::string_view key;
                bool more;
                if (!reader.next_key(key, more)) return false;
                if (!more) break;
                out.members_.emplace_back(std::string(key), Value());
                if (!read_value(reader, out.members_.back().second)) return false;
            }
            // Sort by key keeping the later of equal keys.
            std::stable_sort(out.members_.begin(), out.members_.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            auto& m = out.members_;
            std::size_t kept = 0;
            for (std::size_t i = 0; i < m.size(); ++i) {
                // After the stable sort, equal keys are adjacent in input order. Any key whose
                // successor is equal is dropped: keys b, a, b sort to a, b, b, and the second b is
                // kept.
                if (i + 1 < m.size() && m[i + 1].first == m[i].first) continue;
                if (kept != i) m[kept] = std::move(m[i]);
                ++kept;
            }
            m.resize(kept);
            return true;
        }
    }
    // Reached only for a kind outside the six handled above.
    return false;
}

bool read_document(Reader& reader, Value& out) {
    return read_value(reader, out) && reader.finish();
}

}  // namespace zentak::json
