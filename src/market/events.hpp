#pragma once

// The market events of a record log as they are stored: decimals for prices
// and quantities, instrument pairs interned to ids.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "decimal/decimal.hpp"

namespace zentak::market {

using PairId = std::uint32_t;    // an interned (base, quote) instrument pair
using SymbolId = std::uint32_t;  // an interned record symbol

enum class Side : std::uint8_t { Buy, Sell };
enum class OrderType : std::uint8_t { Market, Limit, StopMarket, StopLimit };
enum class OrderStatus : std::uint8_t { New, PartiallyFilled, Filled, Canceled, Rejected, Expired };

struct TradePrint {
    Decimal price;
    Decimal quantity;
    std::int64_t timestamp;
    PairId pair;
    Side aggressor;
};

struct Ticker {
    Decimal last;
    Decimal bid;
    Decimal ask;
    Decimal volume;
    std::int64_t timestamp;
    PairId pair;
};

struct BookLevel {
    Decimal price;
    Decimal quantity;
};

// Snapshots and deltas keep their levels in the log's shared level table:
// bids first, then asks, starting at `levels`.
struct OrderBookSnapshot {
    std::uint64_t last_update_id;
    std::int64_t timestamp;
    std::uint64_t levels;
    std::uint32_t bid_count;
    std::uint32_t ask_count;
    PairId pair;
};

struct BookDelta {
    std::uint64_t first_update_id;
    std::uint64_t final_update_id;
    std::int64_t timestamp;
    std::uint64_t levels;
    std::uint32_t bid_count;
    std::uint32_t ask_count;
    PairId pair;
};

struct Order {
    std::string id;
    std::optional<std::string> client_order_id;
    PairId pair;
    Side side;
    OrderType order_type;
    OrderStatus status;
    Decimal quantity;
    Decimal filled_quantity;
    std::optional<Decimal> price;
    std::optional<Decimal> average_price;
};

struct Balance {
    std::string asset;
    Decimal free;
    Decimal locked;
};

struct FundingRate {
    PairId pair;
    Decimal rate;
    Decimal mark_price;
    std::int64_t timestamp;
};

struct OpenInterest {
    PairId pair;
    Decimal open_interest;
    std::int64_t timestamp;
};

struct Liquidation {
    PairId pair;
    Side side;
    Decimal price;
    Decimal quantity;
    std::int64_t timestamp;
};

struct LongShortRatio {
    PairId pair;
    Decimal long_size;
    Decimal short_size;
    std::int64_t timestamp;
};

struct MarkIndex {
    PairId pair;
    Decimal mark_price;
    Decimal index_price;
    std::int64_t timestamp;
};

using DerivativesEvent =
    std::variant<FundingRate, OpenInterest, Liquidation, LongShortRatio, MarkIndex>;

// The funding feed: binary floats, not decimals.
struct Funding {
    double rate;
    double mark_price;
};

// What a record carries; the payload index points into the table of its kind.
enum class RecordKind : std::uint8_t {
    Funding,
    Trade,
    Ticker,
    BookSnapshot,
    BookDelta,
    OrderUpdate,
    BalanceUpdate,
    Subscribed,
    Disconnected,
    Reconnected,
    Derivatives,
};

struct Record {
    std::int64_t ts;
    SymbolId symbol;
    std::uint32_t payload;
    RecordKind kind;
};

}  // namespace zentak::market
