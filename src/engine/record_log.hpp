#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/engine_error.hpp"

namespace zentak::engine {

// The records of the last successful load, ascending by ts.
class RecordLog {
public:
    // Parses every line; replaces the log only when all of them parsed.
    std::expected<std::size_t, EngineError> load(std::string_view text);

    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    std::optional<std::int64_t> first_ts() const { return first_ts_; }
    std::optional<std::int64_t> last_ts() const { return last_ts_; }

private:
    std::size_t count_ = 0;
    std::optional<std::int64_t> first_ts_;
    std::optional<std::int64_t> last_ts_;
};

}  // namespace zentak::engine
