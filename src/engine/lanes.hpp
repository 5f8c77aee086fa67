#pragma once

#include <expected>

#include "engine/engine_error.hpp"
#include "engine/timeline_spec.hpp"

namespace zentak::engine {

// Whether the re-fold can run this indicator: it must read a single series
// and the library must build it with these params.
std::expected<void, EngineError> admit_indicator(const IndicatorRef& ref);

}  // namespace zentak::engine
