#include "engine/symbol_fold.hpp"

#include "engine/round8.hpp"

namespace zentak::engine {

SymbolFold::SymbolFold(const TimelineSpec& spec, const market::Payloads& payloads, Lanes lanes)
    : spec_(spec), payloads_(payloads), lanes_(std::move(lanes)) {}

void SymbolFold::apply(const LogRecord& record) {
    using market::RecordKind;
    switch (record.kind) {
        case RecordKind::Funding: {
            const market::Funding& f = payloads_.fundings[record.payload];
            funding_.emplace(round8(f.rate), round8(f.mark_price));
            break;
        }
        case RecordKind::Trade: apply_trade(payloads_.trades[record.payload]); break;
        case RecordKind::Ticker: last_ = payloads_.tickers[record.payload].last; break;
        case RecordKind::BookSnapshot: replace_book(payloads_.snapshots[record.payload]); break;
        case RecordKind::BookDelta: amend_book(payloads_.deltas[record.payload]); break;
        default: break;  // orders, balances, notices and derivatives leave the market state alone
    }
}

void SymbolFold::apply_trade(const market::TradePrint& trade) {
    last_ = trade.price;
    if (tape_.size() >= spec_.tape_cap) tape_.pop_front();
    tape_.push_back(&trade);
    Volumes& volumes = footprint_[trade.price];
    Decimal& side = trade.aggressor == market::Side::Buy ? volumes.buy : volumes.sell;
    // A sum that leaves the decimal range keeps the old volume.
    if (auto sum = side.checked_add(trade.quantity)) side = *sum;
    lanes_.update(trade.price.to_double(), trade.quantity.to_double());
}

void SymbolFold::replace_book(const market::OrderBookSnapshot& snapshot) {
    bids_.clear();
    asks_.clear();
    const market::BookLevel* level = payloads_.levels.data() + snapshot.levels;
    for (std::uint32_t i = 0; i < snapshot.bid_count; ++i, ++level) {
        bids_.insert_or_assign(level->price, level->quantity);
    }
    for (std::uint32_t i = 0; i < snapshot.ask_count; ++i, ++level) {
        asks_.insert_or_assign(level->price, level->quantity);
    }
}

void SymbolFold::amend_book(const market::BookDelta& delta) {
    const market::BookLevel* level = payloads_.levels.data() + delta.levels;
    const auto amend = [](std::map<Decimal, Decimal>& side, const market::BookLevel& l) {
        if (l.quantity.is_zero()) {
            side.erase(l.price);
        } else {
            side.insert_or_assign(l.price, l.quantity);
        }
    };
    for (std::uint32_t i = 0; i < delta.bid_count; ++i, ++level) amend(bids_, *level);
    for (std::uint32_t i = 0; i < delta.ask_count; ++i, ++level) amend(asks_, *level);
}

}  // namespace zentak::engine
