/*
 * Renders an engine error for callers as a kind prefix followed by the message; Interrupted gets
 * no prefix, so its message stands alone.
 */
#include "engine/engine_error.hpp"

namespace zentak::engine {

std::string EngineError::printed() const {
    const char* prefix = "";
    switch (kind) {
        case Kind::Parse: prefix = "parse: "; break;
        case Kind::UnknownIndicator: prefix = "unknown indicator: "; break;
        case Kind::BadSpec: prefix = "bad spec: "; break;
        case Kind::Data: prefix = "data: "; break;
        case Kind::Interrupted: break;
    }
    return prefix + message;
}

}  // namespace zentak::engine
