#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "decimal/decimal.hpp"
#include "engine/fold_state.hpp"
#include "engine/lanes.hpp"
#include "engine/record_log.hpp"
#include "engine/timeline_spec.hpp"

namespace zentak::engine {

// The market state of one symbol, rebuilt record by record from the first
// one: books, last price, tape, footprint, funding and indicator lanes.
class SymbolFold {
  public:
    SymbolFold(const TimelineSpec& spec, const market::Payloads& payloads, Lanes lanes);

    // Applies the symbol's next record.
    void apply(const LogRecord& record);

    // Appends the symbol's report entry (the JSON object) to out.
    void write_entry(std::string& out) const;

  private:
    void apply_trade(std::uint32_t index);
    void replace_book(const market::OrderBookSnapshot& snapshot);
    void amend_book(const market::BookDelta& delta);

    const TimelineSpec& spec_;
    const market::Payloads& payloads_;
    BookSide<false> bids_;
    BookSide<true> asks_;
    Decimal last_;
    // The tape: a symbol's trades are consecutive in the trade table, so the
    // newest tape_cap of those from the first to the last one applied.
    std::uint32_t first_trade_ = 0;
    std::uint32_t trades_ = 0;  // applied so far
    Footprint footprint_;
    const market::Funding* funding_ = nullptr;
    Lanes lanes_;
};

}  // namespace zentak::engine
