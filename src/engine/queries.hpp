#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "engine/cancellation.hpp"
#include "engine/engine_error.hpp"
#include "engine/record_log.hpp"
#include "engine/timeline_spec.hpp"

namespace zentak::engine {

// The largest number of reports one play may produce; each report holds
// every symbol, so a larger series is refused before anything is folded.
inline constexpr std::uint64_t kMaxPlayReports = 1'000'000;

// The report at one time, as JSON. Both queries stop early, with an
// Interrupted error, once `cancel` asks them to.
std::expected<std::string, EngineError> report_at(const TimelineSpec& spec, const RecordLog& log,
                                                  std::int64_t ts, Cancellation& cancel);

// The reports at from, from + step, ... up to to, as a JSON array; refused
// once the text would pass the answer budget (see answer_budget.hpp).
std::expected<std::string, EngineError> play(const TimelineSpec& spec, const RecordLog& log,
                                             std::int64_t from, std::int64_t to, std::int64_t step,
                                             Cancellation& cancel);

}  // namespace zentak::engine
