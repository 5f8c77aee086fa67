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

// One record of a loaded log: its time and what it carries, the payload
// index pointing into the table of its kind.
struct LogRecord {
    std::int64_t ts;
    std::uint32_t payload;
    // While a load lays the log out: the piece of text the record was read
    // from (its payload index is then that piece's).
    std::uint16_t piece;
    market::RecordKind kind;
};
static_assert(sizeof(LogRecord) == 16);

// The records of the last successful load, laid out symbol by symbol: each
// symbol's records in log order (ascending ts, equal ts in line order), and
// in every payload table (trades, book levels, ...) each symbol's entries
// consecutive and in the order of its records, so that a fold reads memory
// front to back. In particular the trades of a symbol up to one of them are
// the entries of the trade table just before it.
class RecordLog {
  public:
    // Parses every line; replaces the log only when all of them parsed (or,
    // skipping bad lines, when the load ran to its end) and `cancel` did not
    // ask to stop.
    std::expected<LoadOutcome, EngineError> load(std::string_view text, Cancellation& cancel,
                                                 const LoadOptions& options = {});

    bool empty() const { return size() == 0; }
    std::size_t size() const { return data_ ? data_->records.size() : 0; }
    std::optional<std::int64_t> first_ts() const;
    std::optional<std::int64_t> last_ts() const;

    const market::Payloads& payloads() const { return data_->payloads; }
    const std::string& symbol_text(market::SymbolId symbol) const { return data_->symbols[symbol]; }
    // Symbol ids in ascending byte order of their text.
    std::span<const market::SymbolId> symbols_in_order() const { return data_->symbol_order; }
    // One symbol's records, in log order.
    std::span<const LogRecord> records_of(market::SymbolId symbol) const {
        const auto& begin = data_->symbol_begin;
        return std::span<const LogRecord>(data_->records)
            .subspan(begin[symbol], begin[symbol + 1] - begin[symbol]);
    }
    // Records per entry of kCountedKinds.
    const std::array<std::size_t, kCountedKinds.size()>& kind_counts() const {
        return data_->kind_counts;
    }

    struct Data {
        market::Payloads payloads;
        std::vector<std::string> symbols;  // by id
        std::vector<market::SymbolId> symbol_order;
        std::vector<LogRecord> records;
        // Symbol s has the records [symbol_begin[s], symbol_begin[s + 1]).
        std::vector<std::size_t> symbol_begin;
        std::array<std::size_t, kCountedKinds.size()> kind_counts{};
        std::int64_t first_ts = 0;
        std::int64_t last_ts = 0;
    };

  private:
    std::unique_ptr<Data> data_;
};

}  // namespace zentak::engine
