#include "engine/record_log.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <variant>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/worker_pool.hpp"
#include "json/number_format.hpp"
#include "market/record_reader.hpp"

namespace zentak::engine {

namespace {

// Length of a Unicode white-space character at the start of s, or 0.
std::size_t leading_space(std::string_view s) {
    if (s.empty()) return 0;
    const auto c0 = static_cast<unsigned char>(s[0]);
    if (c0 == ' ' || (c0 >= 0x09 && c0 <= 0x0D)) return 1;
    if (s.size() >= 2 && c0 == 0xC2) {
        const auto c1 = static_cast<unsigned char>(s[1]);
        return c1 == 0x85 || c1 == 0xA0 ? 2 : 0;
    }
    if (s.size() < 3) return 0;
    const auto c1 = static_cast<unsigned char>(s[1]);
    const auto c2 = static_cast<unsigned char>(s[2]);
    if (c0 == 0xE1) return c1 == 0x9A && c2 == 0x80 ? 3 : 0;  // U+1680
    if (c0 == 0xE2 && c1 == 0x80) {
        // U+2000..U+200A, U+2028, U+2029, U+202F
        return (c2 >= 0x80 && c2 <= 0x8A) || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF ? 3 : 0;
    }
    if (c0 == 0xE2 && c1 == 0x81) return c2 == 0x9F ? 3 : 0;  // U+205F
    if (c0 == 0xE3) return c1 == 0x80 && c2 == 0x80 ? 3 : 0;  // U+3000
    return 0;
}

// Length of a Unicode white-space character at the end of s, or 0.
std::size_t trailing_space(std::string_view s) {
    if (s.empty()) return 0;
    for (std::size_t len : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
        if (s.size() >= len && leading_space(s.substr(s.size() - len)) == len) return len;
    }
    return 0;
}

std::string_view trim(std::string_view line) {
    while (std::size_t n = leading_space(line)) line.remove_prefix(n);
    while (std::size_t n = trailing_space(line)) line.remove_suffix(n);
    return line;
}

// Sorts by ts, equal ts in line order, in pieces of a few milliseconds with a
// look at `cancel` between them: sorted runs, then merges of neighbouring
// runs. False when `cancel` asked to stop.
bool sort_by_ts(std::span<LogRecord> records, Cancellation& cancel) {
    const auto by_ts = [](const LogRecord& a, const LogRecord& b) { return a.ts < b.ts; };
    if (std::is_sorted(records.begin(), records.end(), by_ts)) return true;
    constexpr std::size_t kRun = std::size_t{1} << 16;
    const std::size_t n = records.size();
    const auto at = [&](std::size_t i) { return records.begin() + static_cast<std::ptrdiff_t>(i); };
    for (std::size_t begin = 0; begin < n; begin += kRun) {
        if (cancel.poll_now()) return false;
        std::stable_sort(at(begin), at(std::min(begin + kRun, n)), by_ts);
    }
    for (std::size_t width = kRun; width < n; width *= 2) {
        for (std::size_t low = 0; low + width < n; low += 2 * width) {
            if (cancel.poll_now()) return false;
            std::inplace_merge(at(low), at(low + width), at(std::min(low + 2 * width, n)), by_ts);
        }
    }
    return true;
}

// The record's entry in kCountedKinds.
std::size_t counted_kind(const market::Payloads& payloads, const LogRecord& record) {
    using market::RecordKind;
    switch (record.kind) {
        case RecordKind::Funding: return kCountedKinds.size() - 1;
        case RecordKind::Derivatives: return 9 + payloads.derivatives[record.payload].index();
        default: return static_cast<std::size_t>(record.kind) - 1;
    }
}

// The text is read in pieces of whole lines, each on its own tables, which
// are then laid out as one log. About a 32nd of the text a piece, at least
// 1 MiB: enough pieces to share among the workers, few enough that the
// pieces' own symbol tables stay small beside the log.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
constexpr std::size_t kPiecesWanted = 32;
// Pieces are numbered in 16 bits (LogRecord::piece).
constexpr std::size_t kMaxPieces = 65535;

struct Piece {
    market::MarketTables tables;
    std::size_t lines = 0;  // lines read, blank ones included
    std::size_t skipped = 0;
    std::vector<BadLine> bad_lines;  // line numbers within the piece
    std::optional<BadLine> error;    // the line that ended the piece
};

// Where pieces start: just after the first line feed at or after k * size,
// so that every piece is whole lines.
std::size_t piece_start(std::string_view text, std::size_t k, std::size_t size) {
    if (k == 0) return 0;
    if (k * size >= text.size()) return text.size();
    const std::size_t feed = text.find('\n', k * size - 1);
    return feed == std::string_view::npos ? text.size() : feed + 1;
}

// What the pieces of one load share: how far reading has come, and the first
// piece that failed (pieces after it need not go on).
struct Reading {
    std::atomic<std::size_t> bytes_done{0};
    std::atomic<std::size_t> first_failed{SIZE_MAX};
};

void read_piece(std::string_view text, std::size_t index, std::size_t begin, std::size_t end,
                bool skip_bad_lines, Piece& piece, Reading& reading, Cancellation& cancel) {
    market::RecordReader reader(piece.tables);
    std::string error;
    std::size_t start = begin;
    while (start < end) {
        std::size_t stop = text.find('\n', start);
        if (stop == std::string_view::npos || stop > end) stop = end;
        ++piece.lines;
        if (cancel.requested() || reading.first_failed.load(std::memory_order_relaxed) < index) {
            return;
        }
        const std::string_view line = trim(text.substr(start, stop - start));
        start = stop + 1;
        if (line.empty()) continue;
        const std::size_t records_before = piece.tables.records.size();
        if (reader.read(line, error)) continue;
        if (!skip_bad_lines) {
            piece.error = BadLine{piece.lines, std::move(error)};
            std::size_t failed = reading.first_failed.load();
            while (index < failed && !reading.first_failed.compare_exchange_weak(failed, index)) {
            }
            return;
        }
        // A line can fail after its record was stored ("trailing characters");
        // what else it left in the tables is unreferenced.
        piece.tables.records.resize(records_before);
        if (piece.bad_lines.size() < kBadLinesKept) piece.bad_lines.push_back({piece.lines, error});
        ++piece.skipped;
    }
    reading.bytes_done.fetch_add(end - begin, std::memory_order_relaxed);
}

constexpr unsigned kind_bit(market::RecordKind kind) {
    return 1u << static_cast<unsigned>(kind);
}

// The kinds copied together: the book kinds share the level table; the
// kinds that are rare in a log go last, in one pass.
constexpr unsigned kCopyPasses[] = {
    kind_bit(market::RecordKind::BookSnapshot) | kind_bit(market::RecordKind::BookDelta),
    kind_bit(market::RecordKind::Trade),
    kind_bit(market::RecordKind::Ticker),
    kind_bit(market::RecordKind::Funding) | kind_bit(market::RecordKind::OrderUpdate) |
        kind_bit(market::RecordKind::BalanceUpdate) | kind_bit(market::RecordKind::Subscribed) |
        kind_bit(market::RecordKind::Disconnected) | kind_bit(market::RecordKind::Reconnected) |
        kind_bit(market::RecordKind::Derivatives),
};

// Copies (or moves) each record's payload from its piece into the log's
// tables, in the order of the records, with the pair ids of the log.
class PayloadCopy {
  public:
    PayloadCopy(std::vector<Piece>& pieces, market::Payloads& into) : pieces_(pieces), into_(into) {
        pair_ids_.resize(pieces.size());
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            const market::Payloads& from = pieces[k].tables;
            pair_ids_[k].reserve(from.pairs.size());
            for (const auto& [base, quote] : from.pairs) {
                pair_ids_[k].push_back(
                    into.intern_pair(from.pair_texts.text(base), from.pair_texts.text(quote)));
            }
        }
    }

    void reserve(const std::vector<LogRecord>& records) {
        std::size_t counts[16] = {};
        std::size_t levels = 0;
        for (const Piece& piece : pieces_) levels += piece.tables.levels.size();
        for (const LogRecord& r : records) ++counts[static_cast<std::size_t>(r.kind)];
        using market::RecordKind;
        const auto count = [&](RecordKind kind) { return counts[static_cast<std::size_t>(kind)]; };
        into_.fundings.reserve(count(RecordKind::Funding));
        into_.trades.reserve(count(RecordKind::Trade));
        into_.tickers.reserve(count(RecordKind::Ticker));
        into_.snapshots.reserve(count(RecordKind::BookSnapshot));
        into_.deltas.reserve(count(RecordKind::BookDelta));
        into_.orders.reserve(count(RecordKind::OrderUpdate));
        into_.balances.reserve(count(RecordKind::BalanceUpdate));
        into_.channels.reserve(count(RecordKind::Subscribed));
        into_.derivatives.reserve(count(RecordKind::Derivatives));
        into_.levels.reserve(levels);
    }

    // Points the record at its payload in the log's tables.
    void copy(LogRecord& record) {
        using market::RecordKind;
        market::MarketTables& from = pieces_[record.piece].tables;
        const std::vector<market::PairId>& pairs = pair_ids_[record.piece];
        const std::uint32_t p = record.payload;
        switch (record.kind) {
            case RecordKind::Funding: record.payload = add(into_.fundings, from.fundings[p]); break;
            case RecordKind::Trade:
                record.payload = add_paired(into_.trades, from.trades[p], pairs);
                break;
            case RecordKind::Ticker:
                record.payload = add_paired(into_.tickers, from.tickers[p], pairs);
                break;
            case RecordKind::BookSnapshot:
                record.payload = add_book(into_.snapshots, from.snapshots[p], from, pairs);
                break;
            case RecordKind::BookDelta:
                record.payload = add_book(into_.deltas, from.deltas[p], from, pairs);
                break;
            case RecordKind::OrderUpdate:
                record.payload = add_paired(into_.orders, std::move(from.orders[p]), pairs);
                break;
            case RecordKind::BalanceUpdate:
                record.payload = add(into_.balances, std::move(from.balances[p]));
                break;
            case RecordKind::Subscribed:
                record.payload = add(into_.channels, std::move(from.channels[p]));
                break;
            case RecordKind::Derivatives: {
                market::DerivativesEvent event = from.derivatives[p];
                std::visit([&](auto& v) { v.pair = pairs[v.pair]; }, event);
                record.payload = add(into_.derivatives, std::move(event));
                break;
            }
            case RecordKind::Disconnected:
            case RecordKind::Reconnected: break;
        }
    }

    // Frees the pieces' tables of the kinds in `kinds`, all copied.
    void release(unsigned kinds) {
        using market::RecordKind;
        const auto has = [&](RecordKind kind) { return (kinds & kind_bit(kind)) != 0; };
        for (Piece& piece : pieces_) {
            market::MarketTables& t = piece.tables;
            if (has(RecordKind::Funding)) free(t.fundings);
            if (has(RecordKind::Trade)) free(t.trades);
            if (has(RecordKind::Ticker)) free(t.tickers);
            if (has(RecordKind::BookSnapshot)) free(t.snapshots);
            if (has(RecordKind::BookDelta)) free(t.deltas);
            if (has(RecordKind::BookSnapshot) && has(RecordKind::BookDelta)) free(t.levels);
            if (has(RecordKind::OrderUpdate)) free(t.orders);
            if (has(RecordKind::BalanceUpdate)) free(t.balances);
            if (has(RecordKind::Subscribed)) free(t.channels);
            if (has(RecordKind::Derivatives)) free(t.derivatives);
        }
    }

  private:
    template <class T>
    static void free(std::vector<T>& table) {
        std::vector<T>().swap(table);
    }
    template <class T, class U>
    static std::uint32_t add(std::vector<T>& table, U&& value) {
        table.push_back(std::forward<U>(value));
        return static_cast<std::uint32_t>(table.size() - 1);
    }
    template <class T>
    static std::uint32_t add_paired(std::vector<T>& table, T value,
                                    const std::vector<market::PairId>& pairs) {
        value.pair = pairs[value.pair];
        return add(table, std::move(value));
    }
    // A snapshot or delta with its levels, appended to the log's level table.
    template <class T>
    std::uint32_t add_book(std::vector<T>& table, T value, const market::Payloads& from,
                           const std::vector<market::PairId>& pairs) {
        const auto first = from.levels.begin() + static_cast<std::ptrdiff_t>(value.levels);
        value.levels = into_.levels.size();
        into_.levels.insert(into_.levels.end(), first, first + value.bid_count + value.ask_count);
        return add_paired(table, value, pairs);
    }

    std::vector<Piece>& pieces_;
    market::Payloads& into_;
    std::vector<std::vector<market::PairId>> pair_ids_;  // per piece: its pair ids in the log
};

// Lays the pieces out as one log: symbols numbered afresh, each symbol's
// records together and sorted by ts (equal ts in line order, as the pieces
// are in line order), then every payload copied in the order of the records.
// Nothing when `cancel` asked to stop.
std::unique_ptr<RecordLog::Data> lay_out(std::vector<Piece>& pieces, Cancellation& cancel) {
    auto data = std::make_unique<RecordLog::Data>();
    market::TextInterner symbols;
    std::vector<std::vector<market::SymbolId>> symbol_ids(pieces.size());
    std::size_t total = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const market::TextInterner& own = pieces[k].tables.symbols;
        for (std::uint32_t i = 0; i < own.size(); ++i) {
            symbol_ids[k].push_back(symbols.intern(own.text(i)));
        }
        total += pieces[k].tables.records.size();
    }
    std::vector<std::size_t>& begin = data->symbol_begin;
    begin.assign(symbols.size() + 1, 0);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        for (const market::Record& r : pieces[k].tables.records)
            ++begin[symbol_ids[k][r.symbol] + 1];
    }
    for (std::size_t s = 0; s < symbols.size(); ++s) begin[s + 1] += begin[s];

    std::vector<LogRecord>& records = data->records;
    records.resize(total);
    std::vector<std::size_t> next(begin.begin(), begin.end() - 1);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (cancel.poll_now()) return nullptr;
        auto& own = pieces[k].tables.records;
        for (const market::Record& r : own) {
            records[next[symbol_ids[k][r.symbol]]++] =
                LogRecord{r.ts, r.payload, static_cast<std::uint16_t>(k), r.kind};
        }
        std::vector<market::Record>().swap(own);
    }
    for (std::size_t s = 0; s < symbols.size(); ++s) {
        std::span<LogRecord> own(records.data() + begin[s], begin[s + 1] - begin[s]);
        if (!sort_by_ts(own, cancel)) return nullptr;
    }

    // Payloads are copied a few kinds at a time, and the pieces' tables of
    // those kinds freed before the next, so that the pieces and the log are
    // never both held whole.
    PayloadCopy payloads(pieces, data->payloads);
    payloads.reserve(records);
    constexpr std::size_t kPollEvery = std::size_t{1} << 16;
    for (const unsigned kinds : kCopyPasses) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (i % kPollEvery == 0 && cancel.poll_now()) return nullptr;
            if (kinds & kind_bit(records[i].kind)) payloads.copy(records[i]);
        }
        payloads.release(kinds);
    }
    for (const LogRecord& r : records) ++data->kind_counts[counted_kind(data->payloads, r)];
    if (!records.empty()) {
        data->first_ts = records.front().ts;
        data->last_ts = records.front().ts;
        for (const LogRecord& r : records) {
            data->first_ts = std::min(data->first_ts, r.ts);
            data->last_ts = std::max(data->last_ts, r.ts);
        }
    }

    data->symbols.reserve(symbols.size());
    for (std::uint32_t s = 0; s < symbols.size(); ++s) data->symbols.push_back(symbols.text(s));
    data->symbol_order.resize(symbols.size());
    for (std::size_t s = 0; s < symbols.size(); ++s) {
        data->symbol_order[s] = static_cast<market::SymbolId>(s);
    }
    std::sort(data->symbol_order.begin(), data->symbol_order.end(),
              [&](market::SymbolId a, market::SymbolId b) {
                  return data->symbols[a] < data->symbols[b];
              });
    return data;
}

// Hands the memory a load freed (its pieces, the log it replaced) back to
// the system. The pieces are allocated below glibc's mmap threshold, on the
// heaps of the workers that read them; freed, they would stay resident and
// count against the process as if the log held them.
void return_freed_memory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

std::string line_error(std::size_t line, std::string_view error) {
    std::string message = "line ";
    json::append_u64(message, line);
    message += ": ";
    message += error;
    return message;
}

}  // namespace

std::optional<std::int64_t> RecordLog::first_ts() const {
    if (empty()) return std::nullopt;
    return data_->first_ts;
}

std::optional<std::int64_t> RecordLog::last_ts() const {
    if (empty()) return std::nullopt;
    return data_->last_ts;
}

std::expected<LoadOutcome, EngineError> RecordLog::load(std::string_view text, Cancellation& cancel,
                                                        const LoadOptions& options) {
    const std::size_t piece_bytes =
        std::max({kPieceBytes, text.size() / kPiecesWanted, text.size() / kMaxPieces + 1});
    const std::size_t piece_count = (text.size() + piece_bytes - 1) / piece_bytes;
    // Runs last, on every way out: after the pieces and any replaced log are freed.
    struct ReturnFreedMemory {
        ~ReturnFreedMemory() { return_freed_memory(); }
    } return_freed_on_exit;
    std::vector<Piece> pieces(piece_count);
    Reading reading;
    // Progress is told on the calling thread, when it polls: every
    // kProgressBytes of text read.
    std::size_t next_progress = kProgressBytes;
    bool progress_stopped = false;
    Cancellation reading_cancel([&] {
        while (options.progress && next_progress <= reading.bytes_done.load() &&
               next_progress < text.size()) {
            if (!options.progress(next_progress)) {
                progress_stopped = true;
                return true;
            }
            next_progress += kProgressBytes;
        }
        return cancel.poll_now();
    });
    const auto read = [&](std::size_t k) {
        read_piece(text, k, piece_start(text, k, piece_bytes),
                   piece_start(text, k + 1, piece_bytes), options.skip_bad_lines, pieces[k],
                   reading, reading_cancel);
    };
    // One piece is read here, without the pool; so are all of them when the
    // pool is refused (ZENTAK_THREADS out of its range: queries report that).
    if (piece_count < 2 || !parallel_for(piece_count, read, reading_cancel)) {
        for (std::size_t k = 0; k < piece_count; ++k) read(k);
    }
    if (reading_cancel.poll_now()) {
        if (progress_stopped) {
            return std::unexpected(EngineError::data("load stopped before its end"));
        }
        return std::unexpected(EngineError::interrupted());
    }

    LoadOutcome outcome;
    std::size_t lines_before = 0;
    for (Piece& piece : pieces) {
        if (piece.error) {
            return std::unexpected(EngineError::parse(
                line_error(lines_before + piece.error->line, piece.error->error)));
        }
        for (BadLine& bad : piece.bad_lines) {
            if (outcome.bad_lines.size() == kBadLinesKept) break;
            outcome.bad_lines.push_back({lines_before + bad.line, std::move(bad.error)});
        }
        outcome.skipped += piece.skipped;
        lines_before += piece.lines;
    }
    std::size_t total = 0;
    for (const Piece& piece : pieces) total += piece.tables.records.size();
    if (total > std::numeric_limits<std::uint32_t>::max()) {
        return std::unexpected(EngineError::data("a log holds at most 4294967295 records"));
    }

    // What the pieces freed while they grew goes back before the log is laid
    // out beside them.
    return_freed_memory();
    auto data = lay_out(pieces, cancel);
    // A last look before the new log takes the old one's place: once it has, the
    // load has happened.
    if (!data || cancel.poll_now()) return std::unexpected(EngineError::interrupted());
    outcome.loaded = data->records.size();
    data_ = std::move(data);
    return outcome;
}

}  // namespace zentak::engine
