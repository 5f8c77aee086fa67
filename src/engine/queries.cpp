#include "engine/queries.hpp"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/answer_budget.hpp"
#include "engine/symbol_fold.hpp"
#include "engine/worker_pool.hpp"
#include "json/number_format.hpp"

namespace zentak::engine {

namespace {

EngineError no_data() {
    return EngineError::data("no data loaded; call load first");
}

// The symbol's records with ts <= t: a prefix of its list, as records are
// sorted by ts.
std::size_t records_up_to(std::span<const LogRecord> records, std::int64_t t) {
    return static_cast<std::size_t>(
        std::upper_bound(records.begin(), records.end(), t,
                         [](std::int64_t time, const LogRecord& r) { return time < r.ts; }) -
        records.begin());
}

// What the items of one query share: the first failure (which stops the
// others between records), the caller's cancellation, and the bytes of text
// written so far against the answer budget.
class QueryWork {
  public:
    QueryWork(Cancellation& cancel, std::size_t budget) : cancel_(cancel), budget_(budget) {}

    // False once the query is to end: a failure, or the caller asked to stop.
    bool go_on() {
        if (failed_.load(std::memory_order_relaxed)) return false;
        if (!cancel_.requested()) return true;
        fail(EngineError::interrupted());
        return false;
    }
    // Counts text towards the answer; false (and the query fails) once the
    // answer would pass the budget.
    bool add_bytes(std::size_t bytes) {
        if (written_.fetch_add(bytes, std::memory_order_relaxed) + bytes <= budget_) return true;
        std::string message = "play answer would pass the budget of ";
        json::append_u64(message, budget_);
        message +=
            " bytes; ask for fewer times (a shorter range or a larger step), or set "
            "ZENTAK_ANSWER_BYTES";
        fail(EngineError::data(std::move(message)));
        return false;
    }
    std::size_t budget() const { return budget_; }
    void fail(EngineError error) {
        std::lock_guard lock(mutex_);
        if (!error_) error_ = std::move(error);
        failed_.store(true, std::memory_order_relaxed);
    }
    std::optional<EngineError> take_error() {
        std::lock_guard lock(mutex_);
        return std::move(error_);
    }

  private:
    Cancellation& cancel_;
    std::size_t budget_;
    std::atomic<std::size_t> written_{0};
    std::atomic<bool> failed_{false};
    std::mutex mutex_;
    std::optional<EngineError> error_;
};

// Folds one symbol across ascending times and writes its entry at each time
// where it has records, into one buffer; offsets[k] .. offsets[k + 1] is the
// entry at times[k] (empty when the symbol has no record yet).
struct SymbolSeries {
    std::string text;
    std::vector<std::size_t> offsets;
};

// The bytes an entry takes in the answer besides its text: the symbol as a
// JSON string, the colon and a comma.
std::size_t entry_framing(std::string_view symbol) {
    std::string key;
    json::append_json_string(key, symbol);
    return key.size() + 2;
}

// The bytes of the answer around the entries: per time {"ts":T,"symbols":{}}
// and a comma, one comma less as the first entry of a time has none, and the
// brackets of the list.
std::size_t time_framing(std::span<const std::int64_t> times) {
    std::size_t bytes = 2;
    for (const std::int64_t t : times) {
        char digits[24];
        const char* end = std::to_chars(digits, digits + sizeof digits, t).ptr;
        bytes += 19 + static_cast<std::size_t>(end - digits);
    }
    return bytes;
}

// After the first kSizingEntries of `count` entries, a text written entry by
// entry gets room for all of them (an eighth more than they promise, within
// the budget), so that it is not copied again and again as it grows.
constexpr std::size_t kSizingEntries = 64;
void make_room(std::string& text, std::size_t count, std::size_t budget) {
    const std::size_t estimate = text.size() / kSizingEntries * count / 8 * 9;
    text.reserve(std::min(estimate, budget));
}

void fold_series(const TimelineSpec& spec, const RecordLog& log, market::SymbolId symbol,
                 std::span<const std::int64_t> times, SymbolSeries& out, QueryWork& work) {
    auto lanes = Lanes::build(spec);
    if (!lanes) return work.fail(std::move(lanes.error()));
    SymbolFold fold(spec, log.payloads(), std::move(*lanes));
    const auto records = log.records_of(symbol);
    const std::size_t framing = entry_framing(log.symbol_text(symbol));
    std::size_t applied = 0;
    out.offsets.assign(1, 0);
    out.offsets.reserve(times.size() + 1);
    for (std::size_t k = 0; k < times.size(); ++k) {
        if (k == kSizingEntries) make_room(out.text, times.size(), work.budget());
        while (applied < records.size() && records[applied].ts <= times[k]) {
            if (!work.go_on()) return;
            fold.apply(records[applied]);
            ++applied;
        }
        if (applied > 0) {
            if (!work.go_on()) return;
            const std::size_t before = out.text.size();
            fold.write_entry(out.text);
            if (!work.add_bytes(out.text.size() - before + framing)) return;
        }
        out.offsets.push_back(out.text.size());
    }
}

// The answer of a single symbol, written as it is folded: each entry goes
// straight into the answer between the framing of its time, with no series
// to copy.
std::string fold_into_answer(const TimelineSpec& spec, const RecordLog& log,
                             market::SymbolId symbol, std::span<const std::int64_t> times,
                             bool as_list, QueryWork& work) {
    std::string out;
    auto lanes = Lanes::build(spec);
    if (!lanes) {
        work.fail(std::move(lanes.error()));
        return out;
    }
    SymbolFold fold(spec, log.payloads(), std::move(*lanes));
    const auto records = log.records_of(symbol);
    std::string key;
    json::append_json_string(key, log.symbol_text(symbol));
    key += ':';
    const std::size_t framing = entry_framing(log.symbol_text(symbol));
    std::size_t applied = 0;
    if (as_list) out += '[';
    for (std::size_t k = 0; k < times.size(); ++k) {
        if (k == kSizingEntries) make_room(out, times.size(), work.budget());
        while (applied < records.size() && records[applied].ts <= times[k]) {
            if (!work.go_on()) return out;
            fold.apply(records[applied]);
            ++applied;
        }
        if (!work.go_on()) return out;
        if (k > 0) out += ',';
        out += "{\"ts\":";
        json::append_i64(out, times[k]);
        out += ",\"symbols\":{";
        if (applied > 0) {
            out += key;
            const std::size_t before = out.size();
            fold.write_entry(out);
            if (!work.add_bytes(out.size() - before + framing)) return out;
        }
        out += "}}";
    }
    if (as_list) out += ']';
    return out;
}

// Reports at the given ascending times, each symbol folded once across all
// of them on the worker pool. With `as_list` the reports form a JSON array.
std::expected<std::string, EngineError> reports_at(const TimelineSpec& spec, const RecordLog& log,
                                                   std::span<const std::int64_t> times,
                                                   bool as_list, Cancellation& cancel,
                                                   std::size_t budget) {
    if (auto valid = validate_spec(spec); !valid) return std::unexpected(std::move(valid.error()));
    QueryWork work(cancel, budget);
    if (!work.add_bytes(time_framing(times))) return std::unexpected(*work.take_error());
    // Only symbols with a record at or before the last time take part.
    std::vector<market::SymbolId> symbols;
    if (!times.empty()) {
        for (const market::SymbolId s : log.symbols_in_order()) {
            if (records_up_to(log.records_of(s), times.back()) > 0) symbols.push_back(s);
        }
    }
    if (symbols.size() == 1) {
        std::string out;
        auto ran = parallel_for(
            1,
            [&](std::size_t) {
                out = fold_into_answer(spec, log, symbols[0], times, as_list, work);
            },
            cancel);
        if (!ran) return std::unexpected(EngineError::bad_spec(std::move(ran.error())));
        if (auto error = work.take_error()) return std::unexpected(std::move(*error));
        return out;
    }
    std::vector<SymbolSeries> series(symbols.size());
    auto ran = parallel_for(
        symbols.size(),
        [&](std::size_t i) { fold_series(spec, log, symbols[i], times, series[i], work); }, cancel);
    if (!ran) return std::unexpected(EngineError::bad_spec(std::move(ran.error())));
    if (auto error = work.take_error()) return std::unexpected(std::move(*error));

    std::size_t size = time_framing(times);
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        size += series[i].text.size() + times.size() * entry_framing(log.symbol_text(symbols[i]));
    }
    std::string out;
    out.reserve(size);
    if (as_list) out += '[';
    for (std::size_t k = 0; k < times.size(); ++k) {
        if (!work.go_on()) return std::unexpected(*work.take_error());
        if (k > 0) out += ',';
        out += "{\"ts\":";
        json::append_i64(out, times[k]);
        out += ",\"symbols\":{";
        bool first = true;
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            const std::size_t begin = series[i].offsets[k];
            const std::size_t end = series[i].offsets[k + 1];
            if (begin == end) continue;
            if (!first) out += ',';
            first = false;
            json::append_json_string(out, log.symbol_text(symbols[i]));
            out += ':';
            out.append(series[i].text, begin, end - begin);
        }
        out += "}}";
    }
    if (as_list) out += ']';
    return out;
}

}  // namespace

std::expected<std::string, EngineError> report_at(const TimelineSpec& spec, const RecordLog& log,
                                                  std::int64_t ts, Cancellation& cancel) {
    if (log.empty()) return std::unexpected(no_data());
    const std::int64_t times[] = {ts};
    // One report holds each symbol once: its size is bounded by the log's.
    return reports_at(spec, log, times, false, cancel, SIZE_MAX);
}

std::expected<std::string, EngineError> play(const TimelineSpec& spec, const RecordLog& log,
                                             std::int64_t from, std::int64_t to, std::int64_t step,
                                             Cancellation& cancel) {
    if (step <= 0) return std::unexpected(EngineError::bad_spec("step must be > 0"));
    if (log.empty()) return std::unexpected(no_data());
    // Count the times first: from, from + step, ... while not past to. The
    // series also ends when the next time would pass the largest ts.
    std::uint64_t count = 0;
    if (to >= from) {
        // Unsigned arithmetic: the distance always fits 64 bits.
        const std::uint64_t span =
            static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from);
        const std::uint64_t steps = span / static_cast<std::uint64_t>(step);
        if (steps >= kMaxPlayReports) {
            std::string message = "play would produce ";
            if (steps == UINT64_MAX) {
                message += "18446744073709551616";
            } else {
                json::append_u64(message, steps + 1);
            }
            message += " reports; the limit is ";
            json::append_u64(message, kMaxPlayReports);
            return std::unexpected(EngineError::bad_spec(std::move(message)));
        }
        count = steps + 1;
    }
    std::vector<std::int64_t> times;
    times.reserve(count);
    for (std::uint64_t k = 0; k < count; ++k) {
        times.push_back(static_cast<std::int64_t>(static_cast<std::uint64_t>(from) +
                                                  k * static_cast<std::uint64_t>(step)));
    }
    const auto budget = answer_budget();
    if (!budget) return std::unexpected(budget.error());
    return reports_at(spec, log, times, true, cancel, *budget);
}

}  // namespace zentak::engine
