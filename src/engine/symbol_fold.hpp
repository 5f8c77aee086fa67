#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "decimal/decimal.hpp"
#include "engine/lanes.hpp"
#include "engine/record_log.hpp"
#include "engine/timeline_spec.hpp"

namespace zentak::engine {

// The market state of one symbol, rebuilt record by record from the first
// one: books, last price, tape, footprint, funding and indicator lanes.
class SymbolFold {
  public:
    SymbolFold(const TimelineSpec& spec, const market::Payloads& payloads, Lanes lanes);

    void apply(const LogRecord& record);

    // Appends the symbol's report entry (the JSON object) to out.
    void write_entry(std::string& out) const;

  private:
    struct Volumes {
        Decimal buy;
        Decimal sell;
    };

    void apply_trade(const market::TradePrint& trade);
    void replace_book(const market::OrderBookSnapshot& snapshot);
    void amend_book(const market::BookDelta& delta);

    const TimelineSpec& spec_;
    const market::Payloads& payloads_;
    std::map<Decimal, Decimal> bids_;
    std::map<Decimal, Decimal> asks_;
    Decimal last_;
    // Newest at the back; grows with the trades up to tape_cap.
    std::deque<const market::TradePrint*> tape_;
    std::map<Decimal, Volumes> footprint_;
    std::optional<std::pair<double, double>> funding_;
    Lanes lanes_;
};

}  // namespace zentak::engine
