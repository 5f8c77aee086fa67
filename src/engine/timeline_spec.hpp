#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_error.hpp"

namespace zentak::engine {

struct IndicatorRef {
    std::string name;
    std::vector<double> params;
};

// The configuration of one handle, fixed for its life.
struct TimelineSpec {
    std::uint64_t book_depth = 10;
    std::uint64_t tape_cap = 64;
    std::vector<IndicatorRef> indicators;
    std::uint64_t snapshot_interval = 256;
};

// Object form (by key) or array form (by position: book_depth, tape_cap,
// indicators, snapshot_interval); absent fields keep their defaults.
std::expected<TimelineSpec, EngineError> parse_spec(std::string_view text);

// The first failing check, in a fixed order: book_depth, tape_cap,
// snapshot_interval, then each indicator's admission.
std::expected<void, EngineError> validate_spec(const TimelineSpec& spec);

}  // namespace zentak::engine
