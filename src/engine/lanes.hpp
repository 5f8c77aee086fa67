#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/indicator.hpp"
#include "engine/engine_error.hpp"
#include "engine/timeline_spec.hpp"

namespace zentak::engine {

// Whether the re-fold can run this indicator: it must read a single series
// (the trade bars) and the library must build it with these params.
std::expected<void, EngineError> admit_indicator(const IndicatorRef& ref);

// "Sma(14)", "Bands(20,2.5)", "Name()": how a lane is labelled in reports.
std::string lane_label(const IndicatorRef& ref);

// The indicator lanes of one symbol's fold, one per spec entry, each keeping
// its indicator's answer to the latest trade.
class Lanes {
  public:
    static std::expected<Lanes, EngineError> build(const TimelineSpec& spec);

    // Feeds every lane the bar of one trade: open, high, low and close at the
    // price, the quantity as volume.
    void update(double price, double quantity);

    bool empty() const { return lanes_.empty(); }

    // Writes the "indicators" object at `out`: one member per distinct label,
    // in byte order of the labels; answers the end. It takes at most
    // max_text() bytes.
    char* write(char* out) const;
    std::size_t max_text() const { return max_text_; }

  private:
    struct Lane {
        std::string label;
        std::unique_ptr<core::Indicator> indicator;
        std::optional<double> latest;
    };
    std::vector<Lane> lanes_;
    std::vector<std::size_t> report_order_;  // lane indices by label, one per label
    std::size_t max_text_ = 2;
};

}  // namespace zentak::engine
