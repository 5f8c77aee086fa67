#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "engine/cancellation.hpp"
#include "engine/engine_error.hpp"
#include "engine/record_log.hpp"
#include "engine/timeline_spec.hpp"

namespace zentak::engine {

// One replay handle: its fixed spec and its record log. Every answer is
// folded afresh from the log; nothing else is kept between commands.
class TimeMachine {
  public:
    static std::expected<TimeMachine, EngineError> create(std::string_view spec_json);

    // Applies one command JSON and answers its response JSON. A command that
    // `cancel` stops ends with an Interrupted error and leaves the handle as
    // it was.
    std::expected<std::string, EngineError> command(std::string_view cmd_json,
                                                    Cancellation& cancel);
    std::expected<std::string, EngineError> command(std::string_view cmd_json) {
        Cancellation never;
        return command(cmd_json, never);
    }

    // Loads JSON-lines text as the "load" command does with the same lines,
    // and answers as it does. Skipping bad lines adds "bad_lines" (the first
    // few, with their errors) and "skipped" to the answer.
    std::expected<std::string, EngineError> load(std::string_view text, Cancellation& cancel,
                                                 const LoadOptions& options = {});

    // The loaded log in figures: records, first and last ts, records per
    // symbol and per event kind, as JSON.
    std::string info() const;

    const TimelineSpec& spec() const { return spec_; }
    const RecordLog& log() const { return log_; }

  private:
    explicit TimeMachine(TimelineSpec spec) : spec_(std::move(spec)) {}

    TimelineSpec spec_;
    RecordLog log_;
};

}  // namespace zentak::engine
