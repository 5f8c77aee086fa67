#pragma once

#include <cstddef>
#include <expected>

#include "engine/engine_error.hpp"

namespace zentak::engine {

// The most bytes the answer of one play may take: ZENTAK_ANSWER_BYTES when set
// (a whole number above 0), else an eighth of the memory the process may use.
// The answer is held about three times over on its way out (per symbol,
// joined, and as the caller's string), so the default keeps well clear of
// running out.
std::expected<std::size_t, EngineError> answer_budget();

}  // namespace zentak::engine
