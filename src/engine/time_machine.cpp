/*
 * Answers the commands of one replay handle as JSON text. command parses the document, reads its
 * cmd string and dispatches. load goes to the record log. seek and state_at go to report_at, and
 * play to play, both with the handle's spec and log. version answers directly. create parses and
 * validates the spec before building a handle. info and the load answer both describe the log
 * through its timestamps and counts.
 */
#include "engine/time_machine.hpp"

#include <optional>

#include "engine/queries.hpp"
#include "json/number_format.hpp"
#include "json/value.hpp"

namespace zentak::engine {

namespace {

constexpr std::string_view kVersion = "0.2.0";

// A JSON number without fraction or exponent in the signed 64-bit range.
std::optional<std::int64_t> integer_argument(const json::Value& command, std::string_view key) {
    const json::Value* v = command.find(key);
    // A missing key and a non-number value both give nullopt, which the commands turn into a
    // bad-spec error.
    if (v == nullptr || v->kind() != json::ValueKind::Number) return std::nullopt;
    const json::Number& n = v->number();
    switch (n.kind) {
        case json::Number::Kind::Unsigned:
            // An unsigned number above INT64_MAX does not fit, and it is refused rather than
            // wrapped.
            if (n.u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
            return static_cast<std::int64_t>(n.u);
        case json::Number::Kind::Signed: return n.i;
        // A Float-kind number is refused even when its value is whole.
        case json::Number::Kind::Float: return std::nullopt;
    }
    // Reached only when n.kind holds none of the three listed kinds.
    return std::nullopt;
}

// An absent timestamp is written as null.
void append_optional_ts(std::string& out, std::optional<std::int64_t> ts) {
    if (ts) {
        json::append_i64(out, *ts);
    } else {
        out += "null";
    }
}

}  // namespace

std::expected<TimeMachine, EngineError> TimeMachine::create(std::string_view spec_json) {
    // Both parsing and validation must pass before a handle exists, so every handle holds a
    // checked spec. The first error from either step is passed on unchanged.
    auto spec = parse_spec(spec_json);
    if (!spec) return std::unexpected(std::move(spec.error()));
    if (auto valid = validate_spec(*spec); !valid) return std::unexpected(std::move(valid.error()));
    return TimeMachine(std::move(*spec));
}

std::expected<std::string, EngineError> TimeMachine::command(std::string_view cmd_json,
                                                             Cancellation& cancel) {
    json::Reader reader(cmd_json);
    json::Value command;
    // A command that is not a single JSON document fails as a parse error carrying the reader's
    // text.
    if (!json::read_document(reader, command)) {
        return std::unexpected(EngineError::parse(reader.error_text()));
    }
    // A document that is not an object is treated as having no cmd.
    const json::Value* cmd =
        command.kind() == json::ValueKind::Object ? command.find("cmd") : nullptr;
    if (cmd == nullptr || cmd->kind() != json::ValueKind::String) {
        return std::unexpected(EngineError::bad_spec("missing \"cmd\""));
    }
    const std::string_view name = cmd->string();

    if (name == "load") {
        const json::Value* data = command.find("data");
        if (data == nullptr || data->kind() != json::ValueKind::String) {
            return std::unexpected(EngineError::bad_spec("load requires a \"data\" JSONL string"));
        }
        return load(data->string(), cancel);
    }
    // seek and state_at are aliases. Both answer report_at for the given ts.
    if (name == "seek" || name == "state_at") {
        const auto ts = integer_argument(command, "ts");
        if (!ts) return std::unexpected(EngineError::bad_spec("seek requires an integer \"ts\""));
        return report_at(spec_, log_, *ts, cancel);
    }
    if (name == "play") {
        // from, to and step must all be integers. The first one that fails, taken in that order,
        // is the one named in the error.
        std::int64_t args[3];
        const char* keys[3] = {"from", "to", "step"};
        for (int i = 0; i < 3; ++i) {
            const auto value = integer_argument(command, keys[i]);
            if (!value) {
                return std::unexpected(EngineError::bad_spec(
                    std::string("play requires an integer \"") + keys[i] + "\""));
            }
            args[i] = *value;
        }
        return play(spec_, log_, args[0], args[1], args[2], cancel);
    }
    if (name == "version") {
        std::string out = "{\"version\":";
        json::append_json_string(out, kVersion);
        out += "}";
        return out;
    }
    return std::unexpected(EngineError::bad_spec("unknown command: " + std::string(name)));
}

std::expected<std::string, EngineError> TimeMachine::load(std::string_view text,
                                                          Cancellation& cancel,
                                                          const LoadOptions& options) {
    // A failed load returns its error before any answer is built.
    auto outcome = log_.load(text, cancel, options);
    if (!outcome) return std::unexpected(std::move(outcome.error()));
    // Keys in ascending byte order.
    std::string out = "{";
    // The two keys written only when skip_bad_lines is set, bad_lines and skipped, sort first and
    // last. They therefore wrap the fixed keys without breaking the ascending order.
    if (options.skip_bad_lines) {
        out += "\"bad_lines\":[";
        for (const BadLine& bad : outcome->bad_lines) {
            // A comma goes before every entry except the first; the first is recognised by the
            // open bracket just written.
            if (out.back() != '[') out += ',';
            out += "{\"error\":";
            json::append_json_string(out, bad.error);
            out += ",\"line\":";
            json::append_u64(out, bad.line);
            out += '}';
        }
        out += "],";
    }
    out += "\"first_ts\":";
    append_optional_ts(out, log_.first_ts());
    out += ",\"last_ts\":";
    append_optional_ts(out, log_.last_ts());
    out += ",\"loaded\":";
    json::append_u64(out, outcome->loaded);
    out += ",\"ok\":true";
    if (options.skip_bad_lines) {
        out += ",\"skipped\":";
        json::append_u64(out, outcome->skipped);
    }
    out += '}';
    return out;
}

std::string TimeMachine::info() const {
    std::string out = "{\"records\":";
    json::append_u64(out, log_.size());
    out += ",\"first_ts\":";
    append_optional_ts(out, log_.first_ts());
    out += ",\"last_ts\":";
    append_optional_ts(out, log_.last_ts());
    out += ",\"symbols\":{";
    // An empty log writes empty symbols and kinds objects.
    if (!log_.empty()) {
        for (const market::SymbolId symbol : log_.symbols_in_order()) {
            // A symbol read from a skipped line may have no record.
            const std::size_t count = log_.records_of(symbol).size();
            if (count == 0) continue;
            if (out.back() != '{') out += ',';
            json::append_json_string(out, log_.symbol_text(symbol));
            out += ':';
            json::append_u64(out, count);
        }
    }
    out += "},\"kinds\":{";
    if (!log_.empty()) {
        // Only kinds with a nonzero count are listed, in the order of kCountedKinds.
        for (std::size_t k = 0; k < kCountedKinds.size(); ++k) {
            const std::size_t count = log_.kind_counts()[k];
            if (count == 0) continue;
            if (out.back() != '{') out += ',';
            json::append_json_string(out, kCountedKinds[k]);
            out += ':';
            json::append_u64(out, count);
        }
    }
    out += "}}";
    return out;
}

}  // namespace zentak::engine
