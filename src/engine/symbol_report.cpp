// The report entry of one folded symbol, written straight as JSON.

#include <algorithm>
#include <charconv>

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

// The nearest double to a - b when the exact difference leaves the decimal
// range: the difference is computed on the decimal texts and read back with
// correct rounding.
double difference_outside_range(const Decimal& a, const Decimal& b) {
    // Outside the range only when the signs differ: |a - b| = |a| + |b|.
    const unsigned scale = std::max(a.scale(), b.scale());
    auto digits = [scale](const Decimal& d) {
        std::string text = d.to_string();
        if (!text.empty() && text[0] == '-') text.erase(0, 1);
        std::string all;
        for (char c : text) {
            if (c != '.') all.push_back(c);
        }
        all.append(scale - d.scale(), '0');
        return all;
    };
    std::string x = digits(a);
    std::string y = digits(b);
    if (x.size() < y.size()) std::swap(x, y);
    y.insert(0, x.size() - y.size(), '0');
    std::string sum(x.size() + 1, '0');
    int carry = 0;
    for (std::size_t i = x.size(); i-- > 0;) {
        const int s = (x[i] - '0') + (y[i] - '0') + carry;
        sum[i + 1] = static_cast<char>('0' + s % 10);
        carry = s / 10;
    }
    sum[0] = static_cast<char>('0' + carry);
    sum += "e-";
    json::append_u64(sum, scale);
    double value = 0.0;
    std::from_chars(sum.data(), sum.data() + sum.size(), value);
    return a.negative() ? -value : value;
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
            append_number(out, difference_outside_range(best_ask, best_bid));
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
