#pragma once

#include <string>

namespace zentak::engine {

// Every failure the engine reports: a kind and its message. The printed form
// (kind prefix + message) is what callers see.
struct EngineError {
    // Interrupted: the caller's cancellation asked the command to stop; the
    // caller already knows why, and the command changed nothing.
    enum class Kind { Parse, UnknownIndicator, BadSpec, Data, Interrupted };

    Kind kind;
    std::string message;

    static EngineError parse(std::string message) { return {Kind::Parse, std::move(message)}; }
    static EngineError unknown_indicator(std::string name) {
        return {Kind::UnknownIndicator, std::move(name)};
    }
    static EngineError bad_spec(std::string message) { return {Kind::BadSpec, std::move(message)}; }
    static EngineError data(std::string message) { return {Kind::Data, std::move(message)}; }
    static EngineError interrupted() { return {Kind::Interrupted, "the command was interrupted"}; }

    std::string printed() const;
};

}  // namespace zentak::engine
