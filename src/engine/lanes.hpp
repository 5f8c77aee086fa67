#pragma once

#include <expected>
#include <string>

#include "engine/engine_error.hpp"
#include "engine/timeline_spec.hpp"

namespace zentak::engine {

// Whether the re-fold can run this indicator: it must read a single series
// and the library must build it with these params.
std::expected<void, EngineError> admit_indicator(const IndicatorRef& ref);

// The indicator lanes of one symbol's fold, one per spec entry.
class Lanes {
public:
    static std::expected<Lanes, EngineError> build(const TimelineSpec& spec);

    // Feeds every lane the bar of one trade.
    void update(double price, double quantity);

    // Appends the "indicators" object: labels in byte order, latest values.
    void write(std::string& out) const;
};

}  // namespace zentak::engine
