#include "engine/record_log.hpp"

#include <algorithm>
#include <limits>
#include <string>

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
bool sort_by_ts(std::vector<market::Record>& records, Cancellation& cancel) {
    const auto by_ts = [](const market::Record& a, const market::Record& b) { return a.ts < b.ts; };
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
std::size_t counted_kind(const market::MarketTables& tables, const market::Record& record) {
    using market::RecordKind;
    switch (record.kind) {
        case RecordKind::Funding: return kCountedKinds.size() - 1;
        case RecordKind::Derivatives: return 9 + tables.derivatives[record.payload].index();
        default: return static_cast<std::size_t>(record.kind) - 1;
    }
}

}  // namespace

std::optional<std::int64_t> RecordLog::first_ts() const {
    if (empty()) return std::nullopt;
    return data_->tables.records.front().ts;
}

std::optional<std::int64_t> RecordLog::last_ts() const {
    if (empty()) return std::nullopt;
    return data_->tables.records.back().ts;
}

std::expected<LoadOutcome, EngineError> RecordLog::load(std::string_view text,
                                                        Cancellation& cancel,
                                                        const LoadOptions& options) {
    auto data = std::make_unique<Data>();
    market::MarketTables& tables = data->tables;
    market::RecordReader reader(tables);
    LoadOutcome outcome;
    std::string error;
    std::size_t line_number = 0;
    std::size_t start = 0;
    std::size_t next_progress = kProgressBytes;
    while (start < text.size()) {
        if (options.progress && start >= next_progress) {
            if (!options.progress(start)) {
                return std::unexpected(EngineError::data("load stopped before its end"));
            }
            next_progress = start + kProgressBytes;
        }
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++line_number;
        if (cancel.requested()) return std::unexpected(EngineError::interrupted());
        const std::string_view line = trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty()) continue;
        if (tables.records.size() == std::numeric_limits<std::uint32_t>::max()) {
            return std::unexpected(EngineError::data("a log holds at most 4294967295 records"));
        }
        const std::size_t records_before = tables.records.size();
        if (!reader.read(line, error)) {
            if (options.skip_bad_lines) {
                // A line can fail after its record was stored ("trailing
                // characters"); what else it left in the tables is unreferenced.
                tables.records.resize(records_before);
                if (outcome.bad_lines.size() < kBadLinesKept) {
                    outcome.bad_lines.push_back({line_number, error});
                }
                ++outcome.skipped;
                continue;
            }
            std::string message = "line ";
            json::append_u64(message, line_number);
            message += ": ";
            message += error;
            return std::unexpected(EngineError::parse(std::move(message)));
        }
    }

    auto& records = tables.records;
    if (!sort_by_ts(records, cancel)) return std::unexpected(EngineError::interrupted());
    records.shrink_to_fit();

    const std::size_t symbol_count = tables.symbols.size();
    data->by_symbol.resize(symbol_count);
    std::vector<std::uint32_t> counts(symbol_count, 0);
    for (const auto& record : records) {
        ++counts[record.symbol];
        ++data->kind_counts[counted_kind(tables, record)];
    }
    for (std::size_t s = 0; s < symbol_count; ++s) data->by_symbol[s].reserve(counts[s]);
    for (std::size_t i = 0; i < records.size(); ++i) {
        data->by_symbol[records[i].symbol].push_back(static_cast<std::uint32_t>(i));
    }
    data->symbol_order.resize(symbol_count);
    for (std::size_t s = 0; s < symbol_count; ++s)
        data->symbol_order[s] = static_cast<market::SymbolId>(s);
    std::sort(data->symbol_order.begin(), data->symbol_order.end(),
              [&](market::SymbolId a, market::SymbolId b) {
                  return tables.symbols.text(a) < tables.symbols.text(b);
              });

    // A last look before the new log takes the old one's place: once it has, the
    // load has happened.
    if (cancel.poll_now()) return std::unexpected(EngineError::interrupted());
    outcome.loaded = records.size();
    data_ = std::move(data);
    return outcome;
}

}  // namespace zentak::engine
