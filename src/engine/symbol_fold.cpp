/*
 * Advances one symbol's market state by one log record at a time. The record carries only a kind
 * and an index, and apply looks the payload up in the shared payload tables by that index. Trades
 * move the last price, the trade count, the footprint row at their price and the indicator lanes.
 * Snapshots rebuild both book sides, and deltas amend them. Tickers set the last price, and
 * funding records keep a pointer into the table. Records must come in log order, since each step
 * builds on the state the earlier ones left.
 */
#include "engine/symbol_fold.hpp"

namespace zentak::engine {

SymbolFold::SymbolFold(const TimelineSpec& spec, const market::Payloads& payloads, Lanes lanes)
    : spec_(spec), payloads_(payloads), lanes_(std::move(lanes)) {}

void SymbolFold::apply(const LogRecord& record) {
    using market::RecordKind;
    switch (record.kind) {
        case RecordKind::Funding: funding_ = &payloads_.fundings[record.payload]; break;
        case RecordKind::Trade: apply_trade(record.payload); break;
        case RecordKind::Ticker: last_ = payloads_.tickers[record.payload].last; break;
        case RecordKind::BookSnapshot: replace_book(payloads_.snapshots[record.payload]); break;
        case RecordKind::BookDelta: amend_book(payloads_.deltas[record.payload]); break;
        default: break;  // orders, balances, notices and derivatives leave the market state alone
    }
}

void SymbolFold::apply_trade(std::uint32_t index) {
    const market::TradePrint& trade = payloads_.trades[index];
    // The index of the first applied trade is kept so that the tape can later be read as one
    // contiguous run of the trade table. trades_ counts every applied trade, the first included.
    if (trades_++ == 0) first_trade_ = index;
    last_ = trade.price;
    Footprint::Row& row = footprint_.at(trade.price);
    Decimal& side = trade.aggressor == market::Side::Buy ? row.buy : row.sell;
    // A sum that leaves the decimal range keeps the old volume.
    if (auto sum = side.checked_add(trade.quantity)) side = *sum;
    if (!lanes_.empty()) lanes_.update(trade.price.to_double(), trade.quantity.to_double());
}

void SymbolFold::replace_book(const market::OrderBookSnapshot& snapshot) {
    bids_.clear();
    asks_.clear();
    // Levels sit back to back in payloads_.levels from index snapshot.levels, bid_count bids first
    // and then ask_count asks. The two loops must therefore run in this order.
    const market::BookLevel* level = payloads_.levels.data() + snapshot.levels;
    for (std::uint32_t i = 0; i < snapshot.bid_count; ++i) bids_.set(*level++);
    for (std::uint32_t i = 0; i < snapshot.ask_count; ++i) asks_.set(*level++);
}

void SymbolFold::amend_book(const market::BookDelta& delta) {
    const market::BookLevel* level = payloads_.levels.data() + delta.levels;
    const auto amend = [](auto& side, const market::BookLevel& l) {
        // A zero quantity removes the price level. Any other quantity sets it, either adding the
        // level or replacing it.
        if (l.quantity.is_zero()) {
            side.erase(l.price);
        } else {
            side.set(l);
        }
    };
    for (std::uint32_t i = 0; i < delta.bid_count; ++i) amend(bids_, *level++);
    for (std::uint32_t i = 0; i < delta.ask_count; ++i) amend(asks_, *level++);
}

}  // namespace zentak::engine
