#pragma once

// The parsed content of a record log, stored once and compactly: one table
// per event kind, one shared table of book levels, interned texts.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "market/events.hpp"

namespace zentak::market {

// Hands out one id per distinct text.
class TextInterner {
  public:
    std::uint32_t intern(std::string_view text);
    const std::string& text(std::uint32_t id) const { return texts_[id]; }
    std::size_t size() const { return texts_.size(); }

  private:
    void grow();

    // Open addressing over the texts: each slot holds a text's id plus one,
    // or 0 when empty; a power of two of slots, at most half of them used.
    std::vector<std::uint32_t> slots_;
    std::vector<std::string> texts_;
    // Consecutive lines mostly repeat the last text.
    std::uint32_t last_id_ = 0;
    bool has_last_ = false;
};

// What the records of a log point to: one table per event kind, one shared
// table of book levels, instrument pairs interned to ids.
struct Payloads {
    TextInterner pair_texts;                                     // base and quote texts
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;  // PairId -> (base, quote)
    std::unordered_map<std::uint64_t, PairId> pair_ids;

    std::vector<TradePrint> trades;
    std::vector<Ticker> tickers;
    std::vector<OrderBookSnapshot> snapshots;
    std::vector<BookDelta> deltas;
    std::vector<BookLevel> levels;
    std::vector<Order> orders;
    std::vector<Balance> balances;
    std::vector<std::string> channels;
    std::vector<DerivativesEvent> derivatives;
    std::vector<Funding> fundings;

    PairId intern_pair(std::string_view base, std::string_view quote);
};

// The lines read so far: their records in line order, the record symbols
// interned, and the payloads the records point to.
struct MarketTables : Payloads {
    std::vector<Record> records;
    TextInterner symbols;
};

}  // namespace zentak::market
