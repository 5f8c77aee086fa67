#include "engine/record_log.hpp"

namespace zentak::engine {

std::expected<std::size_t, EngineError> RecordLog::load(std::string_view text) {
    std::size_t line = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++line;
        for (std::size_t i = start; i < end; ++i) {
            const char c = text[i];
            if (c != ' ' && c != '\t' && c != '\r') {
                return std::unexpected(EngineError::parse("line " + std::to_string(line) +
                                                          ": records cannot be read yet"));
            }
        }
        start = end + 1;
    }
    count_ = 0;
    first_ts_.reset();
    last_ts_.reset();
    return 0;
}

}  // namespace zentak::engine
