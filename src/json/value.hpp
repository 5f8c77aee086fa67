#pragma once

// A small document tree for the texts that are read as free-form JSON
// (commands). Records and specs are read straight into their types instead.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/reader.hpp"

namespace zentak::json {

class Value {
  public:
    ValueKind kind() const { return kind_; }
    bool boolean() const { return boolean_; }
    const Number& number() const { return number_; }
    // Strings without escapes refer to the source text, which must outlive
    // the value.
    std::string_view string() const { return owned_ ? std::string_view(owned_string_) : string_; }
    const std::vector<Value>& items() const { return items_; }
    // Object members in ascending key order; a key given twice keeps its
    // later value.
    const std::vector<std::pair<std::string, Value>>& members() const { return members_; }
    const Value* find(std::string_view key) const;

    // Reads one value at the reader's position (nesting limited by the reader).
    friend bool read_value(Reader& reader, Value& out);

  private:
    ValueKind kind_ = ValueKind::Null;
    bool boolean_ = false;
    bool owned_ = false;
    Number number_;
    std::string_view string_;
    std::string owned_string_;
    std::vector<Value> items_;
    std::vector<std::pair<std::string, Value>> members_;
};

bool read_value(Reader& reader, Value& out);

// The whole text as one value followed only by blanks.
bool read_document(Reader& reader, Value& out);

}  // namespace zentak::json
