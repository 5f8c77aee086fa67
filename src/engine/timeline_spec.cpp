#include "engine/timeline_spec.hpp"

#include "engine/lanes.hpp"
#include "json/reader.hpp"

namespace zentak::engine {

namespace {

using json::Reader;
using json::ValueKind;

bool read_params(Reader& r, std::vector<double>& params) {
    if (!r.enter_array()) return false;
    for (;;) {
        bool more;
        if (!r.next_element(more)) return false;
        if (!more) return true;
        double value;
        if (!r.read_f64(value, "f64")) return false;
        params.push_back(value);
    }
}

bool read_indicator_ref(Reader& r, IndicatorRef& ref) {
    ValueKind kind;
    if (!r.peek_value(kind)) return false;
    if (kind == ValueKind::Array) {
        if (!r.enter_array()) return false;
        bool more;
        if (!r.next_element(more)) return false;
        if (!more) return r.fail_here("invalid length 0, expected struct IndicatorRef with 2 elements");
        std::string_view name;
        if (!r.read_string(name)) return false;
        ref.name.assign(name);
        if (!r.next_element(more)) return false;
        if (!more) return true;
        if (!read_params(r, ref.params)) return false;
        return r.end_fixed_array(2);
    }
    if (kind != ValueKind::Object) return r.fail_invalid_type("struct IndicatorRef");
    if (!r.enter_object()) return false;
    bool seen_name = false;
    bool seen_params = false;
    for (;;) {
        std::string_view key;
        bool more;
        if (!r.next_key(key, more)) return false;
        if (!more) break;
        if (key == "name" || key == "params") {
            bool& seen = key == "name" ? seen_name : seen_params;
            if (seen) {
                r.fail_unpositioned("duplicate field `" + std::string(key) + "`");
                r.fix_position_after('}');
                return false;
            }
            seen = true;
            if (key == "name") {
                std::string_view name;
                if (!r.read_string(name)) return false;
                ref.name.assign(name);
            } else if (!read_params(r, ref.params)) {
                return false;
            }
        } else if (!r.skip_value()) {
            return false;
        }
    }
    if (!seen_name) return r.fail_here("missing field `name`");
    return true;
}

bool read_indicators(Reader& r, std::vector<IndicatorRef>& indicators) {
    if (!r.enter_array()) return false;
    for (;;) {
        bool more;
        if (!r.next_element(more)) return false;
        if (!more) return true;
        indicators.emplace_back();
        if (!read_indicator_ref(r, indicators.back())) return false;
    }
}

constexpr std::string_view kFieldNames[] = {"book_depth", "tape_cap", "indicators",
                                            "snapshot_interval"};

bool read_field(Reader& r, TimelineSpec& spec, std::size_t field) {
    switch (field) {
        case 0: return r.read_u64(spec.book_depth, "usize");
        case 1: return r.read_u64(spec.tape_cap, "usize");
        case 2: return read_indicators(r, spec.indicators);
        default: return r.read_u64(spec.snapshot_interval, "usize");
    }
}

bool read_spec(Reader& r, TimelineSpec& spec) {
    ValueKind kind;
    if (!r.peek_value(kind)) return false;
    if (kind == ValueKind::Array) {
        if (!r.enter_array()) return false;
        for (std::size_t field = 0; field < std::size(kFieldNames); ++field) {
            bool more;
            if (!r.next_element(more)) return false;
            if (!more) return true;
            if (!read_field(r, spec, field)) return false;
        }
        return r.end_fixed_array(std::size(kFieldNames));
    }
    if (kind != ValueKind::Object) return r.fail_invalid_type("struct TimelineSpec");
    if (!r.enter_object()) return false;
    bool seen[std::size(kFieldNames)] = {};
    for (;;) {
        std::string_view key;
        bool more;
        if (!r.next_key(key, more)) return false;
        if (!more) return true;
        std::size_t field = 0;
        while (field < std::size(kFieldNames) && kFieldNames[field] != key) ++field;
        if (field == std::size(kFieldNames)) {
            if (!r.skip_value()) return false;
            continue;
        }
        if (seen[field]) {
            r.fail_unpositioned("duplicate field `" + std::string(key) + "`");
            r.fix_position_after('}');
            return false;
        }
        seen[field] = true;
        if (!read_field(r, spec, field)) return false;
    }
}

}  // namespace

std::expected<TimelineSpec, EngineError> parse_spec(std::string_view text) {
    Reader reader(text);
    TimelineSpec spec;
    if (!read_spec(reader, spec) || !reader.finish()) {
        return std::unexpected(EngineError::parse(reader.error_text()));
    }
    return spec;
}

std::expected<void, EngineError> validate_spec(const TimelineSpec& spec) {
    if (spec.book_depth == 0) return std::unexpected(EngineError::bad_spec("book_depth must be > 0"));
    if (spec.tape_cap == 0) return std::unexpected(EngineError::bad_spec("tape_cap must be > 0"));
    if (spec.snapshot_interval == 0) {
        return std::unexpected(EngineError::bad_spec("snapshot_interval must be > 0"));
    }
    for (const IndicatorRef& ref : spec.indicators) {
        if (auto admitted = admit_indicator(ref); !admitted) return admitted;
    }
    return {};
}

}  // namespace zentak::engine
