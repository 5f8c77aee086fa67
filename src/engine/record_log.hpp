#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/cancellation.hpp"
#include "engine/engine_error.hpp"
#include "market/market_tables.hpp"

namespace zentak::engine {

// The records of the last successful load, ascending by ts (equal ts in line
// order), with each symbol's records indexed for folding.
class RecordLog {
  public:
    // Parses every line; replaces the log only when all of them parsed and
    // `cancel` did not ask to stop.
    std::expected<std::size_t, EngineError> load(std::string_view text, Cancellation& cancel);

    bool empty() const { return size() == 0; }
    std::size_t size() const { return data_ ? data_->tables.records.size() : 0; }
    std::optional<std::int64_t> first_ts() const;
    std::optional<std::int64_t> last_ts() const;

    const market::MarketTables& tables() const { return data_->tables; }
    // Symbol ids in ascending byte order of their text.
    std::span<const market::SymbolId> symbols_in_order() const { return data_->symbol_order; }
    // Indices into the record table of one symbol's records, in log order.
    std::span<const std::uint32_t> records_of(market::SymbolId symbol) const {
        return data_->by_symbol[symbol];
    }

  private:
    struct Data {
        market::MarketTables tables;
        std::vector<market::SymbolId> symbol_order;
        std::vector<std::vector<std::uint32_t>> by_symbol;
    };
    std::unique_ptr<Data> data_;
};

}  // namespace zentak::engine
