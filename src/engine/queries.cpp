#include "engine/queries.hpp"

namespace zentak::engine {

namespace {
EngineError no_data() { return EngineError::data("no data loaded; call load first"); }
}  // namespace

std::expected<std::string, EngineError> report_at(const TimelineSpec&, const RecordLog& log,
                                                  std::int64_t) {
    if (log.empty()) return std::unexpected(no_data());
    return std::unexpected(no_data());
}

std::expected<std::string, EngineError> play(const TimelineSpec&, const RecordLog& log,
                                             std::int64_t, std::int64_t, std::int64_t step) {
    if (step <= 0) return std::unexpected(EngineError::bad_spec("step must be > 0"));
    if (log.empty()) return std::unexpected(no_data());
    return std::unexpected(no_data());
}

}  // namespace zentak::engine
