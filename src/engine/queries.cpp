#include "engine/queries.hpp"

#include <algorithm>
#include <span>
#include <vector>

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
std::size_t records_up_to(const RecordLog& log, std::span<const std::uint32_t> records,
                          std::int64_t t) {
    const auto& all = log.tables().records;
    return static_cast<std::size_t>(std::upper_bound(records.begin(), records.end(), t,
                                                     [&](std::int64_t time, std::uint32_t index) {
                                                         return time < all[index].ts;
                                                     }) -
                                    records.begin());
}

// Folds one symbol across ascending times and writes its entry at each time
// where it has records, into one buffer; offsets[k] .. offsets[k + 1] is the
// entry at times[k] (empty when the symbol has no record yet).
struct SymbolSeries {
    std::string text;
    std::vector<std::size_t> offsets;
};

std::expected<void, EngineError> fold_series(const TimelineSpec& spec, const RecordLog& log,
                                             market::SymbolId symbol,
                                             std::span<const std::int64_t> times,
                                             SymbolSeries& out) {
    auto lanes = Lanes::build(spec);
    if (!lanes) return std::unexpected(std::move(lanes.error()));
    SymbolFold fold(spec, log.tables(), std::move(*lanes));
    const auto records = log.records_of(symbol);
    const auto& all = log.tables().records;
    std::size_t applied = 0;
    out.offsets.assign(1, 0);
    out.offsets.reserve(times.size() + 1);
    for (const std::int64_t t : times) {
        while (applied < records.size() && all[records[applied]].ts <= t) {
            fold.apply(all[records[applied]]);
            ++applied;
        }
        if (applied > 0) fold.write_entry(out.text);
        out.offsets.push_back(out.text.size());
    }
    return {};
}

// Reports at the given ascending times, each symbol folded once across all
// of them on the worker pool. With `as_list` the reports form a JSON array.
std::expected<std::string, EngineError> reports_at(const TimelineSpec& spec, const RecordLog& log,
                                                   std::span<const std::int64_t> times,
                                                   bool as_list) {
    if (auto valid = validate_spec(spec); !valid) return std::unexpected(std::move(valid.error()));
    // Only symbols with a record at or before the last time take part.
    std::vector<market::SymbolId> symbols;
    if (!times.empty()) {
        for (const market::SymbolId s : log.symbols_in_order()) {
            if (records_up_to(log, log.records_of(s), times.back()) > 0) symbols.push_back(s);
        }
    }
    std::vector<SymbolSeries> series(symbols.size());
    std::vector<std::optional<EngineError>> errors(symbols.size());
    parallel_for(symbols.size(), [&](std::size_t i) {
        if (auto folded = fold_series(spec, log, symbols[i], times, series[i]); !folded) {
            errors[i] = std::move(folded.error());
        }
    });
    for (auto& error : errors) {
        if (error) return std::unexpected(std::move(*error));
    }

    std::size_t size = 2 + times.size() * 32;
    for (const auto& s : series) size += s.text.size() + times.size() * 8;
    std::string out;
    out.reserve(size);
    if (as_list) out += '[';
    for (std::size_t k = 0; k < times.size(); ++k) {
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
            json::append_json_string(out, log.tables().symbols.text(symbols[i]));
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
                                                  std::int64_t ts) {
    if (log.empty()) return std::unexpected(no_data());
    const std::int64_t times[] = {ts};
    return reports_at(spec, log, times, false);
}

std::expected<std::string, EngineError> play(const TimelineSpec& spec, const RecordLog& log,
                                             std::int64_t from, std::int64_t to,
                                             std::int64_t step) {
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
    return reports_at(spec, log, times, true);
}

}  // namespace zentak::engine
