#include "engine/lanes.hpp"

namespace zentak::engine {

std::expected<void, EngineError> admit_indicator(const IndicatorRef& ref) {
    // The indicator library is not linked in yet: nothing can be built.
    return std::unexpected(EngineError::unknown_indicator(ref.name));
}

}  // namespace zentak::engine
