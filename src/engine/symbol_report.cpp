// The report entry of one folded symbol, written straight as JSON.

#include "engine/round8.hpp"
#include "engine/symbol_fold.hpp"
#include "json/number_format.hpp"

namespace zentak::engine {

namespace {

void append_number(std::string& out, double value) {
    json::append_float_json(out, round8(value));
}

void append_decimal(std::string& out, const Decimal& value) {
    append_number(out, value.to_double());
}

// Book levels from `it` onwards, at most `depth` of them.
template <typename Iterator>
void append_levels(std::string& out, Iterator it, Iterator end, std::uint64_t depth) {
    out += '[';
    for (std::uint64_t n = 0; it != end && n < depth; ++it, ++n) {
        out += n == 0 ? "{\"price\":" : ",{\"price\":";
        append_decimal(out, it->first);
        out += ",\"qty\":";
        append_decimal(out, it->second);
        out += '}';
    }
    out += ']';
}

}  // namespace

void SymbolFold::write_entry(std::string& out) const {
    const std::uint64_t depth = spec_.book_depth;
    out += "{\"last\":";
    append_decimal(out, last_);

    out += ",\"book\":{\"bids\":";
    append_levels(out, bids_.rbegin(), bids_.rend(), depth);
    out += ",\"asks\":";
    append_levels(out, asks_.begin(), asks_.end(), depth);
    out += ",\"spread\":";
    if (bids_.empty() || asks_.empty()) {
        out += "null";
    } else {
        const Decimal& best_ask = asks_.begin()->first;
        const Decimal& best_bid = bids_.rbegin()->first;
        if (auto spread = best_ask.checked_sub(best_bid)) {
            append_decimal(out, *spread);
        } else {
            // Beyond the decimal range: the exact difference, rounded once to a double.
            append_number(out, Decimal::difference_as_double(best_ask, best_bid));
        }
    }

    out += "},\"tape\":[";
    bool first = true;
    for (auto it = tape_.rbegin(); it != tape_.rend(); ++it) {
        const market::TradePrint& trade = **it;
        out += first ? "{\"price\":" : ",{\"price\":";
        first = false;
        append_decimal(out, trade.price);
        out += ",\"qty\":";
        append_decimal(out, trade.quantity);
        out += trade.aggressor == market::Side::Sell ? ",\"side\":\"sell\",\"ts\":"
                                                     : ",\"side\":\"buy\",\"ts\":";
        json::append_i64(out, trade.timestamp);
        out += '}';
    }

    out += "],\"footprint\":[";
    std::uint64_t n = 0;
    for (auto it = footprint_.rbegin(); it != footprint_.rend() && n < depth; ++it, ++n) {
        out += n == 0 ? "[" : ",[";
        append_decimal(out, it->first);
        out += ',';
        append_decimal(out, it->second.buy);
        out += ',';
        append_decimal(out, it->second.sell);
        out += ']';
    }

    out += "],\"funding\":";
    if (funding_) {
        out += "{\"rate\":";
        json::append_float_json(out, funding_->first);
        out += ",\"mark_price\":";
        json::append_float_json(out, funding_->second);
        out += '}';
    } else {
        out += "null";
    }
    out += ",\"indicators\":";
    lanes_.write(out);
    out += '}';
}

}  // namespace zentak::engine
