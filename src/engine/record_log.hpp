#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cancellation.hpp"
#include "engine/engine_error.hpp"
#include "market/market_tables.hpp"

namespace zentak::engine {

// Event kinds as counted for a log's summary: a derivatives event counts
// under its record ("derivatives.OpenInterest"), the funding feed last.
inline constexpr std::array<std::string_view, 15> kCountedKinds = {
    "trade",
    "ticker",
    "book_snapshot",
    "book_delta",
    "order_update",
    "balance_update",
    "subscribed",
    "disconnected",
    "reconnected",
    "derivatives.Funding",
    "derivatives.OpenInterest",
    "derivatives.Liquidation",
    "derivatives.LongShortRatio",
    "derivatives.MarkIndex",
    "funding",
};

struct LoadOptions {
    // Load every line that parses and count the others, instead of refusing
    // the whole text at the first bad line.
    bool skip_bad_lines = false;
    // Called with the bytes read so far, every kProgressBytes or so; an
    // answer of false stops the load, which then changes nothing.
    std::function<bool(std::size_t)> progress;
};

inline constexpr std::size_t kProgressBytes = std::size_t{8} << 20;
// How many skipped lines a load keeps with their errors.
inline constexpr std::size_t kBadLinesKept = 10;

struct BadLine {
    std::size_t line;
    std::string error;  // the reader's message with its position in the line
};

struct LoadOutcome {
    std::size_t loaded = 0;
    std::size_t skipped = 0;
    std::vector<BadLine> bad_lines;  // the first kBadLinesKept skipped
};

// The records of the last successful load, ascending by ts (equal ts in line
// order), with each symbol's records indexed for folding.
class RecordLog {
  public:
    // Parses every line; replaces the log only when all of them parsed (or,
    // skipping bad lines, when the load ran to its end) and `cancel` did not
    // ask to stop.
    std::expected<LoadOutcome, EngineError> load(std::string_view text, Cancellation& cancel,
                                                 const LoadOptions& options = {});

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
    // Records per entry of kCountedKinds.
    const std::array<std::size_t, kCountedKinds.size()>& kind_counts() const {
        return data_->kind_counts;
    }

  private:
    struct Data {
        market::MarketTables tables;
        std::vector<market::SymbolId> symbol_order;
        std::vector<std::vector<std::uint32_t>> by_symbol;
        std::array<std::size_t, kCountedKinds.size()> kind_counts{};
    };
    std::unique_ptr<Data> data_;
};

}  // namespace zentak::engine
