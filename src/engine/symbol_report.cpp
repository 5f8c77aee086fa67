// The report entry of one folded symbol, written straight as JSON.

#include <algorithm>

#include "engine/report_text.hpp"
#include "engine/symbol_fold.hpp"

namespace zentak::engine {

namespace {

constexpr std::size_t N = kMaxNumberText;
// These are byte bounds for each part of the entry: fixed text plus N for each number. Their sum
// must never fall below what write_entry writes, because append_bounded sizes the string to the
// bound before writing.
constexpr std::size_t kFixedText = 160;
constexpr std::size_t kLevelText = 18 + 2 * N;
// 58 is the fixed text of a trade plus room for its timestamp. The fixed text is 10 bytes for
// ,{"price":, 7 for ,"qty":, 20 for ,"side":"sell","ts": and 1 for }, which makes 38. The
// remaining 20 bytes hold the longest signed 64-bit integer.
constexpr std::size_t kTradeText = 58 + 2 * N;
constexpr std::size_t kRowText = 5 + 3 * N;
// 23 is 8 bytes for {"rate":, 14 for ,"mark_price": and 1 for the closing brace, around two
// numbers.
constexpr std::size_t kFundingText = 23 + 2 * N;

// At most `count` book levels from the best one on.
template <class Side>
char* write_levels(char* out, const Side& side, std::size_t count) {
    *out++ = '[';
    // Walks from the best level onward. Callers cap count at the side's size, so no level past the
    // last one is read.
    auto level = side.best_first();
    for (std::size_t n = 0; n < count; ++n, ++level) {
        out = n == 0 ? put(out, "{\"price\":") : put(out, ",{\"price\":");
        out = write_decimal(out, level->price);
        out = put(out, ",\"qty\":");
        out = write_decimal(out, level->quantity);
        *out++ = '}';
    }
    *out++ = ']';
    return out;
}

}  // namespace

void SymbolFold::write_entry(std::string& out) const {
    // Each list is capped both by the spec and by what the fold holds: with book_depth 10 and 3
    // bids, bid_count is 3. Footprint rows are also cut at book_depth.
    const std::uint64_t depth = spec_.book_depth;
    const std::size_t bid_count = std::min<std::uint64_t>(depth, bids_.size());
    const std::size_t ask_count = std::min<std::uint64_t>(depth, asks_.size());
    const std::size_t row_count = std::min<std::uint64_t>(depth, footprint_.size());
    const std::size_t tape_count = std::min<std::uint64_t>(spec_.tape_cap, trades_);
    // This is the worst case for the whole entry: the fixed keys, each list at its per-item bound,
    // one N for last, the funding object, and the lanes' own bound.
    const std::size_t bound = kFixedText + (bid_count + ask_count) * kLevelText + N +
                              tape_count * kTradeText + row_count * kRowText + kFundingText +
                              lanes_.max_text();
    append_bounded(out, bound, [&](char* p) {
        p = put(p, "{\"last\":");
        p = write_decimal(p, last_);

        p = put(p, ",\"book\":{\"bids\":");
        p = write_levels(p, bids_, bid_count);
        p = put(p, ",\"asks\":");
        p = write_levels(p, asks_, ask_count);
        p = put(p, ",\"spread\":");
        // An empty side on either end makes the spread null rather than a number.
        if (bids_.empty() || asks_.empty()) {
            p = put(p, "null");
        } else {
            const Decimal& best_ask = asks_.best_price();
            const Decimal& best_bid = bids_.best_price();
            // checked_sub gives nothing when the difference leaves the Decimal range.
            if (auto spread = best_ask.checked_sub(best_bid)) {
                p = write_decimal(p, *spread);
            } else {
                // Beyond the decimal range: the exact difference, rounded once to a double.
                p = write_round8(p, Decimal::difference_as_double(best_ask, best_bid));
            }
        }

        p = put(p, "},\"tape\":[");
        // The pointer starts one past the newest applied trade. Because the symbol's trades sit
        // consecutively from first_trade_, stepping back tape_count times gives the newest trades,
        // newest first. With 100 trades and tape_cap 64, the tape holds the last 64 in reverse
        // order.
        const market::TradePrint* trade = payloads_.trades.data() + first_trade_ + trades_;
        for (std::size_t n = 0; n < tape_count; ++n) {
            --trade;
            p = n == 0 ? put(p, "{\"price\":") : put(p, ",{\"price\":");
            p = write_decimal(p, trade->price);
            p = put(p, ",\"qty\":");
            p = write_decimal(p, trade->quantity);
            p = trade->aggressor == market::Side::Sell ? put(p, ",\"side\":\"sell\",\"ts\":")
                                                       : put(p, ",\"side\":\"buy\",\"ts\":");
            p = json::write_i64(p, trade->timestamp);
            *p++ = '}';
        }

        p = put(p, "],\"footprint\":[");
        // Footprint rows are written from the highest price down, each as a [price, buy, sell]
        // triple.
        auto row = footprint_.highest_first();
        for (std::size_t n = 0; n < row_count; ++n, ++row) {
            p = n == 0 ? put(p, "[") : put(p, ",[");
            p = write_decimal(p, row->price);
            *p++ = ',';
            p = write_decimal(p, row->buy);
            *p++ = ',';
            p = write_decimal(p, row->sell);
            *p++ = ']';
        }

        p = put(p, "],\"funding\":");
        // Funding stays null until a funding record has been applied.
        if (funding_ != nullptr) {
            p = put(p, "{\"rate\":");
            p = write_round8(p, funding_->rate);
            p = put(p, ",\"mark_price\":");
            p = write_round8(p, funding_->mark_price);
            *p++ = '}';
        } else {
            p = put(p, "null");
        }
        p = put(p, ",\"indicators\":");
        p = lanes_.write(p);
        *p++ = '}';
        return p;
    });
}

}  // namespace zentak::engine
