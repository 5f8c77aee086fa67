#include "engine/lanes.hpp"

namespace zentak::engine {

std::expected<void, EngineError> admit_indicator(const IndicatorRef& ref) {
    // The indicator library is not linked in yet: nothing can be built.
    return std::unexpected(EngineError::unknown_indicator(ref.name));
}

std::expected<Lanes, EngineError> Lanes::build(const TimelineSpec& spec) {
    for (const IndicatorRef& ref : spec.indicators) {
        if (auto admitted = admit_indicator(ref); !admitted) return std::unexpected(admitted.error());
    }
    return Lanes();
}

void Lanes::update(double, double) {}

void Lanes::write(std::string& out) const { out += "{}"; }

}  // namespace zentak::engine
