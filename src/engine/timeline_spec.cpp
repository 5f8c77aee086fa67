/*
 * Turns spec JSON text into a TimelineSpec and checks it. read_struct walks the object or array
 * form and calls back with each field's position in the fields table. Each callback reads into the
 * matching member: integers through read_u64, indicators through nested reads of arrays and
 * structs. parse_spec fails with the reader's error text on any bad field or trailing text.
 * validate_spec then applies the range checks and asks admit_indicator about each indicator.
 */
#include "engine/timeline_spec.hpp"

#include "engine/lanes.hpp"
#include "json/reader.hpp"
#include "json/struct_reader.hpp"

namespace zentak::engine {

namespace {

using json::Field;
using json::read_struct;
using json::Reader;

// A field marked Defaulted may be absent, and the member then keeps its initial value.
constexpr auto kDefaulted = Field::Presence::Defaulted;

// Appends each element as a double. A failing element stops the read with false and leaves the
// values read so far in params.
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
    static constexpr Field fields[] = {{"name"}, {"params", kDefaulted}};
    // The callback index follows the fields table: 0 is name and 1 is params.
    return read_struct(r, "struct IndicatorRef", fields, [&](Reader& in, std::size_t i) {
        if (i == 1) return read_params(in, ref.params);
        std::string_view name;
        if (!in.read_string(name)) return false;
        ref.name.assign(name);
        return true;
    });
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

bool read_spec(Reader& r, TimelineSpec& spec) {
    static constexpr Field fields[] = {{"book_depth", kDefaulted},
                                       {"tape_cap", kDefaulted},
                                       {"indicators", kDefaulted},
                                       {"snapshot_interval", kDefaulted}};
    // The indices follow the fields table, so index 3 reaches snapshot_interval through the
    // default branch.
    return read_struct(r, "struct TimelineSpec", fields, [&](Reader& in, std::size_t i) {
        switch (i) {
            case 0: return in.read_u64(spec.book_depth, "usize");
            case 1: return in.read_u64(spec.tape_cap, "usize");
            case 2: return read_indicators(in, spec.indicators);
            default: return in.read_u64(spec.snapshot_interval, "usize");
        }
    });
}

}  // namespace

std::expected<TimelineSpec, EngineError> parse_spec(std::string_view text) {
    Reader reader(text);
    TimelineSpec spec;
    // Text left over after the spec also fails, through finish.
    if (!read_spec(reader, spec) || !reader.finish()) {
        return std::unexpected(EngineError::parse(reader.error_text()));
    }
    return spec;
}

std::expected<void, EngineError> validate_spec(const TimelineSpec& spec) {
    if (spec.book_depth == 0)
        return std::unexpected(EngineError::bad_spec("book_depth must be > 0"));
    if (spec.tape_cap == 0) return std::unexpected(EngineError::bad_spec("tape_cap must be > 0"));
    if (spec.snapshot_interval == 0) {
        return std::unexpected(EngineError::bad_spec("snapshot_interval must be > 0"));
    }
    // The first indicator that admit_indicator refuses ends the check, with its error returned.
    for (const IndicatorRef& ref : spec.indicators) {
        if (auto admitted = admit_indicator(ref); !admitted) return admitted;
    }
    return {};
}

}  // namespace zentak::engine
