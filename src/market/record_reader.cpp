/*
 * Reads one JSON line per call into a Record appended to MarketTables, storing the event's payload
 * in the table of its kind. read_record reads ts, symbol and feed; read_feed first tries
 * read_feed_in_place, a single pass that needs the tags first, and when that answers false it
 * rewinds and buffers the feed's members as text slices before read_event or read_funding
 * interprets them. Each event reader reads its fields either from the line's reader or from
 * sub-readers over buffered members, whose errors forward_error moves onto the line's reader. The
 * event readers leave kind_ and payload_ for read_record to copy into the record, and the scratch
 * members are reused from line to line.
 */
#include "market/record_reader.hpp"

#include <deque>
#include <limits>
#include <vector>

#include "json/number_format.hpp"
#include "json/struct_reader.hpp"

namespace zentak::market {

namespace {

using json::duplicate_field;
using json::Field;
using json::find_variant;
using json::invalid_length;
using json::missing_field;
using json::read_struct;
using json::Reader;
using json::ValueKind;

constexpr auto kOptional = Field::Presence::Optional;

// Shared error wording, used by several readers so their messages stay identical.
constexpr std::string_view kDecimalExpecting = "a Decimal type representing a fixed-point number";
constexpr std::string_view kSingleKey = "invalid value: map, expected map with a single key";

// Tag names in variant order: a name's position is the index the switches below dispatch on and,
// for kSides, kOrderTypes and kOrderStatuses, the value cast to the enum, so each list must keep
// the order of its enum or switch.
constexpr std::string_view kFeedKinds[] = {"market", "funding"};
constexpr std::string_view kEventTypes[] = {
    "trade",          "ticker",     "book_snapshot", "book_delta",  "order_update",
    "balance_update", "subscribed", "disconnected",  "reconnected", "derivatives",
};
constexpr std::string_view kDerivatives[] = {"Funding", "OpenInterest", "Liquidation",
                                             "LongShortRatio", "MarkIndex"};
constexpr std::string_view kSides[] = {"Buy", "Sell"};
constexpr std::string_view kOrderTypes[] = {"Market", "Limit", "StopMarket", "StopLimit"};
constexpr std::string_view kOrderStatuses[] = {"New",      "PartiallyFilled", "Filled",
                                               "Canceled", "Rejected",        "Expired"};

// A JSON fraction becomes the decimal of the shortest text that reads back
// as the same double. With at most 15 significant digits that text has the
// written digits (any 15-digit decimal survives the round trip through a
// double), so the decimal comes straight from the number's text: its
// significant digits, trailing zeros dropped, at the scale of the last one.
std::optional<Decimal> short_fraction_decimal(std::string_view text) {
    // Traced for "1.250": '1' gives digits 1; '2' and '5' lower exponent to -2 and give digits
    // 125; the final '0' lowers exponent to -3 and counts one zero, so last is -2 and the result
    // is 125 at scale 2. For "0.05" leading zeros count nothing and the result is 5 at scale 2.
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    std::uint64_t digits = 0;
    int significant = 0;
    int zeros = 0;     // trailing zeros seen after the last non-zero digit
    int exponent = 0;  // power of ten of the last digit read
    bool fraction = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        const char c = text[i];
        if (c == '.') {
            fraction = true;
            continue;
        }
        // Every fraction digit, zero or not, lowers the power by one; digits before the point
        // leave it at 0, so zeros ending the integer part are carried by zeros alone.
        if (fraction) --exponent;
        if (c == '0') {
            if (significant > 0) ++zeros;
            continue;
        }
        // Zeros held back become significant only once a non-zero digit follows, and only then are
        // they multiplied into digits, so trailing zeros never count toward the limit. "100.5"
        // gives significant 4 and digits 1005.
        significant += zeros + 1;
        // Beyond 15 digits the written text need not be the shortest round-trip text, so the
        // caller falls back to the double.
        if (significant > 15) return std::nullopt;
        for (; zeros > 0; --zeros) digits *= 10;
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // The last digit's power, counting the zeros dropped after it.
    int last = exponent + zeros;
    // An exponent part shifts the last digit's power; the cap of 1000 keeps e small enough for int
    // and beyond every scale or size accepted below.
    if (i < text.size()) {
        std::int64_t e = 0;
        bool e_negative = false;
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) e_negative = text[i++] == '-';
        for (; i < text.size(); ++i) {
            e = e * 10 + (text[i] - '0');
            if (e > 1000) return std::nullopt;
        }
        last += static_cast<int>(e_negative ? -e : e);
    }
    // All digits zero, as in "-0.000", gives zero at scale 0 with the sign kept.
    if (significant == 0) return Decimal::from_parts(0, 0, negative);
    // A whole number: digits times 10^last, with significant + last digits, at most 28. "1.5e3"
    // has digits 15 and last 2, giving 1500 at scale 0.
    if (last >= 0) {
        if (last + significant > 28) return std::nullopt;
        uint128 mantissa = digits;
        for (int k = 0; k < last; ++k) mantissa *= 10;
        return Decimal::from_parts(mantissa, 0, negative);
    }
    // Otherwise the scale is -last, which must not exceed Decimal::kMaxScale.
    if (-last > static_cast<int>(Decimal::kMaxScale)) return std::nullopt;
    return Decimal::from_parts(digits, static_cast<unsigned>(-last), negative);
}

// One key of a buffered object (or one element of a buffered array, with an
// empty key) and the text of its value, read later.
struct Member {
    // The key points into the line text or into owned_keys_ (see read_feed).
    std::string_view key;
    std::string_view value;
};

// An error found by a reader over buffered text is reported by the line's
// reader, positioned where the enclosing record ends; a number out of range
// keeps its own place in the line, as buffering checks numbers' syntax alone.
bool forward_error(Reader& line, const Reader& buffered) {
    const json::Error& error = buffered.error();
    const std::string_view text = line.text();
    const std::string_view part = buffered.text();
    // Only an out-of-range number keeps a position: the part's offset within the line plus the
    // error's offset within the part. The range check makes sure the part lies in the line before
    // its offset is taken; any other error is reported without a position.
    if (error.message == json::kNumberOutOfRange && part.data() >= text.data() &&
        part.data() + part.size() <= text.data() + text.size()) {
        return line.fail_at(error.message,
                            static_cast<std::size_t>(part.data() - text.data()) + error.offset);
    }
    return line.fail_unpositioned(error.message);
}

}  // namespace

// One Impl serves every line; its scratch members are shared by all reads, so it reads one line at
// a time.
class RecordReader::Impl {
  public:
    explicit Impl(MarketTables& tables) : t_(tables) {}

    bool read(std::string_view line, std::string& error) {
        // A fresh reader per line. read_record appends the record before finish runs, and on
        // either failure the reader's error text is copied to error.
        r_ = Reader(line);
        if (read_record() && r_.finish()) return true;
        error = r_.error_text();
        return false;
    }

  private:
    // --- value kinds ---

    static bool read_decimal(Reader& r, Decimal& out) {
        ValueKind kind;
        if (!r.peek_value(kind)) return false;
        // Three accepted forms: a string parsed by Decimal::parse, an integer that fits 64 bits,
        // and other numbers read from their text or, failing that, through a double.
        if (kind == ValueKind::String) {
            std::string_view text;
            if (!r.read_string(text)) return false;
            if (auto parsed = Decimal::parse(text)) {
                out = *parsed;
                return true;
            }
            std::string message = "invalid value: string ";
            json::append_debug_string(message, text);
            return r.fail_here(message + ", expected " + std::string(kDecimalExpecting));
        }
        if (kind != ValueKind::Number) return r.fail_invalid_type(kDecimalExpecting);
        json::Number n;
        if (!r.read_number_text(n)) return false;
        switch (n.kind) {
            // Integers that fit 64 bits convert directly, with nothing lost.
            case json::Number::Kind::Unsigned: out = Decimal::from_uint(n.u); return true;
            case json::Number::Kind::Signed: out = Decimal::from_int(n.i); return true;
            case json::Number::Kind::Float: break;
        }
        // An integer beyond 64 bits has no fraction or exponent: its digits are
        // read exactly, never through a double. A fraction of up to 15
        // significant digits is read from its text too (such a number is
        // always in a double's range); only longer ones need the double.
        const bool integer = n.text.find_first_of(".eE") == std::string_view::npos;
        if (auto exact = integer ? Decimal::parse_plain(n.text) : short_fraction_decimal(n.text)) {
            out = *exact;
            return true;
        }
        // Only after the exact paths fail is the text converted to a double. An integer never
        // takes the double's decimal: its nullopt leads straight to the error below.
        if (!r.convert_float(n)) return false;
        if (auto converted = integer ? std::nullopt : Decimal::from_double_shortest(n.f)) {
            out = *converted;
            return true;
        }
        return r.fail_here("invalid value: " + json::describe_found(n) + ", expected " +
                           std::string(kDecimalExpecting));
    }

    static bool read_optional_decimal(Reader& r, std::optional<Decimal>& out) {
        ValueKind kind;
        if (!r.peek_value(kind)) return false;
        // A null clears out and consumes the null; any other value must be a decimal, and out is
        // set only once that succeeds.
        if (kind == ValueKind::Null) {
            out.reset();
            return r.read_null();
        }
        Decimal value;
        if (!read_decimal(r, value)) return false;
        out = value;
        return true;
    }

    static bool read_text(Reader& r, std::string& out) {
        std::string_view text;
        if (!r.read_string_typed(text, "a string")) return false;
        out.assign(text);
        return true;
    }

    static bool read_optional_text(Reader& r, std::optional<std::string>& out) {
        ValueKind kind;
        if (!r.peek_value(kind)) return false;
        if (kind == ValueKind::Null) {
            out.reset();
            return r.read_null();
        }
        // out is emplaced before the read, so on failure it holds an empty string, not nullopt.
        out.emplace();
        return read_text(r, *out);
    }

    // An enumeration: the variant name, or the one-key object {"Name": null}.
    template <std::size_t N>
    static bool read_enum(Reader& r, const std::string_view (&names)[N], std::size_t& index) {
        ValueKind kind;
        if (!r.peek_value(kind)) return false;
        if (kind == ValueKind::String) {
            std::string_view name;
            return r.read_string(name) && find_variant(r, name, names, index);
        }
        if (kind != ValueKind::Object) return r.fail_invalid_type("string or map");
        // The object form: exactly one key, naming the variant, with a null value. The value is
        // buffered first so the key count is checked before the name is looked up, and the null is
        // then read by its own reader, whose error is forwarded.
        if (!r.enter_object()) return false;
        std::string_view key;
        bool more;
        if (!r.next_key(key, more)) return false;
        // No key right after entering means an empty object.
        if (!more) return r.fail_here(std::string(kSingleKey));
        // Copied because key is overwritten by the next next_key call.
        std::string name(key);
        std::string_view value;
        if (!r.buffer_value(value)) return false;
        if (!r.next_key(key, more)) return false;
        // A second key fails with the same single-key message.
        if (more) return r.fail_here(std::string(kSingleKey));
        if (!find_variant(r, name, names, index)) return false;
        Reader unit(value);
        unit.set_content_mode();
        if (!unit.read_null()) return forward_error(r, unit);
        return true;
    }

    // The index is cast to E, so names must list E's enumerators in declaration order.
    template <typename E, std::size_t N>
    static bool read_enum_as(Reader& r, const std::string_view (&names)[N], E& out) {
        std::size_t index;
        if (!read_enum(r, names, index)) return false;
        out = static_cast<E>(index);
        return true;
    }

    // Reads base and quote into the reused base_ and quote_ strings; the comma expression interns
    // the pair and sets out only when read_struct succeeds.
    bool read_pair(Reader& r, PairId& out) {
        static constexpr Field fields[] = {{"base"}, {"quote"}};
        return read_struct(r, "struct Symbol", fields,
                           [&](Reader& in, std::size_t i) {
                               return read_text(in, i == 0 ? base_ : quote_);
                           }) &&
               (out = t_.intern_pair(base_, quote_), true);
    }

    // The levels of one book side, in the order given.
    static bool read_levels(Reader& r, std::vector<BookLevel>& side) {
        // Appends to side rather than replacing it, so callers clear sides_ first. The length
        // check keeps the uint32_t counts stored in snapshots and deltas exact.
        static constexpr Field fields[] = {{"price"}, {"quantity"}};
        if (!r.enter_array()) return false;
        for (;;) {
            bool more;
            if (!r.next_element(more)) return false;
            if (!more) break;
            BookLevel level;
            if (!read_struct(r, "struct BookLevel", fields, [&](Reader& in, std::size_t i) {
                    return read_decimal(in, i == 0 ? level.price : level.quantity);
                })) {
                return false;
            }
            side.push_back(level);
        }
        if (side.size() > std::numeric_limits<std::uint32_t>::max()) {
            return r.fail_here("invalid length: too many book levels");
        }
        return true;
    }

    // --- payloads ---

    // Where an event's fields come from: buffered members (by key, or by
    // position when they came from an array), or, with no members, straight
    // from the reader inside the feed object.
    struct Payload {
        // Null members means the in-place path; first skips the leading tag in the array form; seq
        // marks the array form, read by position.
        const std::vector<Member>* members = nullptr;
        std::size_t first = 0;
        bool seq = false;
    };

    template <std::size_t N, typename ReadField>
    bool read_payload(const Payload& p, std::string_view expecting, const Field (&fields)[N],
                      ReadField&& read_field) {
        if (p.members == nullptr) return read_direct_fields(fields, read_field);
        return read_buffered_struct(*p.members, p.first, p.seq, expecting, fields, read_field);
    }

    // The rest of the feed object read in place. Anything unusual (a repeated
    // or missing field, a second tag, any error) answers false without a
    // message: the feed is then read again the buffered way, which reports
    // exactly what is wrong.
    template <std::size_t N, typename ReadField>
    bool read_direct_fields(const Field (&fields)[N], ReadField&& read_field) {
        bool seen[N] = {};
        for (;;) {
            std::string_view key;
            bool more;
            if (!r_.next_key(key, more)) return false;
            if (!more) break;
            // A tag key here would be a second tag, so the buffered read must decide.
            if (key == "kind" || key == "type") return false;
            std::size_t i = 0;
            while (i < N && fields[i].name != key) ++i;
            if (i == N) {
                // Keys not among the fields are skipped, not rejected.
                if (!r_.skip_buffered_value()) return false;
                continue;
            }
            // A repeated field answers false here, so the buffered read reports the duplicate.
            if (seen[i] || !read_field(r_, i)) return false;
            seen[i] = true;
        }
        for (std::size_t i = 0; i < N; ++i) {
            if (!seen[i] && fields[i].presence == Field::Presence::Required) return false;
        }
        return true;
    }

    // --- buffered structs ---

    // Reads a struct from buffered members: by key, or by position when the
    // members came from an array.
    template <std::size_t N, typename ReadField>
    bool read_buffered_struct(const std::vector<Member>& members, std::size_t first, bool is_seq,
                              std::string_view expecting, const Field (&fields)[N],
                              ReadField&& read_field) {
        // Members before first (the array form's tag) are not counted.
        const std::size_t count = members.size() - first;
        if (is_seq) {
            // Record payloads have no defaulted fields: the array form holds all.
            for (std::size_t i = 0; i < N; ++i) {
                // Too few elements reports the index of the first missing one: two elements for
                // the five fields of TradePrint report length 2.
                if (i >= count) return r_.fail_unpositioned(invalid_length(i, expecting, N));
                Reader in(members[first + i].value);
                in.set_content_mode();
                if (!read_field(in, i)) return forward_error(r_, in);
            }
            // Extra elements are checked only after every field reads, so a bad field is reported
            // before a wrong length; seven elements for five fields give "invalid length 7,
            // expected 5 elements in sequence".
            if (count > N) {
                std::string message = "invalid length ";
                json::append_u64(message, count);
                message += ", expected ";
                json::append_u64(message, N);
                message += N == 1 ? " element in sequence" : " elements in sequence";
                return r_.fail_unpositioned(std::move(message));
            }
            return true;
        }
        bool seen[N] = {};
        for (std::size_t m = first; m < members.size(); ++m) {
            std::size_t i = 0;
            while (i < N && fields[i].name != members[m].key) ++i;
            // Unknown keys are ignored; only known keys are checked for duplicates.
            if (i == N) continue;
            if (seen[i]) return r_.fail_unpositioned(duplicate_field(fields[i].name));
            seen[i] = true;
            Reader in(members[m].value);
            in.set_content_mode();
            // Fields are read in the order their keys appear, not in field order.
            if (!read_field(in, i)) return forward_error(r_, in);
        }
        for (std::size_t i = 0; i < N; ++i) {
            if (!seen[i] && fields[i].presence == Field::Presence::Required) {
                return r_.fail_unpositioned(missing_field(fields[i].name));
            }
        }
        return true;
    }

    // The variant of a buffered tag: a name, or (as an index) an integer.
    template <std::size_t N>
    bool read_buffered_tag(std::string_view value, const std::string_view (&names)[N],
                           std::size_t& index) {
        Reader in(value);
        in.set_content_mode();
        ValueKind kind;
        if (!in.peek_value(kind)) return forward_error(r_, in);
        if (kind == ValueKind::Number) {
            json::Number n;
            // An unsigned integer is the variant's position in names: 2 in kEventTypes is
            // book_snapshot, while 10 fails with "expected variant index 0 <= i < 10".
            if (in.read_number(n) && n.kind == json::Number::Kind::Unsigned) {
                if (n.u < N) {
                    index = n.u;
                    return true;
                }
                std::string message = "invalid value: " + json::describe_found(n) +
                                      ", expected variant index 0 <= i < ";
                json::append_u64(message, N);
                return r_.fail_unpositioned(std::move(message));
            }
            // Any other number (negative, fractional, or not readable) is an invalid type; a fresh
            // reader over the value raises it and the error is forwarded.
            Reader again(value);
            again.fail_invalid_type("variant identifier");
            return forward_error(r_, again);
        }
        std::string_view name;
        if (!in.read_string_typed(name, "variant identifier") ||
            !find_variant(in, name, names, index)) {
            return forward_error(r_, in);
        }
        return true;
    }

    // --- events ---

    bool add_record_payload(RecordKind kind, std::size_t index) {
        // Only notes the kind and table index for read_record to copy; it always answers true so
        // the event readers can return it. Events without a payload use index 0.
        kind_ = kind;
        payload_ = static_cast<std::uint32_t>(index);
        return true;
    }

    bool read_trade(const Payload& p) {
        static constexpr Field fields[] = {
            {"symbol"}, {"price"}, {"quantity"}, {"aggressor"}, {"timestamp"}};
        TradePrint trade{};
        if (!read_payload(p, "struct TradePrint", fields, [&](Reader& in, std::size_t i) {
                switch (i) {
                    case 0: return read_pair(in, trade.pair);
                    case 1: return read_decimal(in, trade.price);
                    case 2: return read_decimal(in, trade.quantity);
                    case 3: return read_enum_as(in, kSides, trade.aggressor);
                    default: return in.read_i64(trade.timestamp);
                }
            })) {
            return false;
        }
        // The payload is stored only once every field reads, so a failed in-place attempt stores
        // no trade before the buffered retry.
        t_.trades.push_back(trade);
        return add_record_payload(RecordKind::Trade, t_.trades.size() - 1);
    }

    bool read_ticker(const Payload& p) {
        static constexpr Field fields[] = {{"symbol"}, {"last"},   {"bid"},
                                           {"ask"},    {"volume"}, {"timestamp"}};
        Ticker ticker{};
        if (!read_payload(p, "struct Ticker", fields, [&](Reader& in, std::size_t i) {
                switch (i) {
                    case 0: return read_pair(in, ticker.pair);
                    case 1: return read_decimal(in, ticker.last);
                    case 2: return read_decimal(in, ticker.bid);
                    case 3: return read_decimal(in, ticker.ask);
                    case 4: return read_decimal(in, ticker.volume);
                    default: return in.read_i64(ticker.timestamp);
                }
            })) {
            return false;
        }
        t_.tickers.push_back(ticker);
        return add_record_payload(RecordKind::Ticker, t_.tickers.size() - 1);
    }

    // Snapshot and delta levels: bids then asks, contiguous in the level
    // table whatever order the keys came in.
    struct SideLevels {
        std::vector<BookLevel> bids;
        std::vector<BookLevel> asks;
    };

    // Copies bids then asks to the end of the shared level table and notes where they start: with
    // 10 levels already stored, 3 bids and 2 asks, offset is 10, bids fill 10 to 12 and asks 13 to
    // 14.
    void store_levels(SideLevels& sides, std::uint64_t& offset, std::uint32_t& bids,
                      std::uint32_t& asks) {
        offset = t_.levels.size();
        bids = static_cast<std::uint32_t>(sides.bids.size());
        asks = static_cast<std::uint32_t>(sides.asks.size());
        t_.levels.insert(t_.levels.end(), sides.bids.begin(), sides.bids.end());
        t_.levels.insert(t_.levels.end(), sides.asks.begin(), sides.asks.end());
    }

    bool read_snapshot(const Payload& p) {
        static constexpr Field fields[] = {
            {"symbol"}, {"last_update_id"}, {"bids"}, {"asks"}, {"timestamp"}};
        OrderBookSnapshot snapshot{};
        // Cleared for each attempt, as a failed in-place read may have filled them before the
        // buffered retry.
        sides_.bids.clear();
        sides_.asks.clear();
        if (!read_payload(p, "struct OrderBookSnapshot", fields, [&](Reader& in, std::size_t i) {
                switch (i) {
                    case 0: return read_pair(in, snapshot.pair);
                    case 1: return in.read_u64(snapshot.last_update_id);
                    case 2: return read_levels(in, sides_.bids);
                    case 3: return read_levels(in, sides_.asks);
                    default: return in.read_i64(snapshot.timestamp);
                }
            })) {
            return false;
        }
        store_levels(sides_, snapshot.levels, snapshot.bid_count, snapshot.ask_count);
        t_.snapshots.push_back(snapshot);
        return add_record_payload(RecordKind::BookSnapshot, t_.snapshots.size() - 1);
    }

    bool read_delta(const Payload& p) {
        static constexpr Field fields[] = {
            {"symbol"}, {"first_update_id"}, {"final_update_id"}, {"bids"},
            {"asks"},   {"timestamp"}};
        BookDelta delta{};
        sides_.bids.clear();
        sides_.asks.clear();
        if (!read_payload(p, "struct BookDelta", fields, [&](Reader& in, std::size_t i) {
                switch (i) {
                    case 0: return read_pair(in, delta.pair);
                    case 1: return in.read_u64(delta.first_update_id);
                    case 2: return in.read_u64(delta.final_update_id);
                    case 3: return read_levels(in, sides_.bids);
                    case 4: return read_levels(in, sides_.asks);
                    default: return in.read_i64(delta.timestamp);
                }
            })) {
            return false;
        }
        store_levels(sides_, delta.levels, delta.bid_count, delta.ask_count);
        t_.deltas.push_back(delta);
        return add_record_payload(RecordKind::BookDelta, t_.deltas.size() - 1);
    }

    bool read_order(const Payload& p) {
        static constexpr Field fields[] = {{"id"},
                                           {"client_order_id", kOptional},
                                           {"symbol"},
                                           {"side"},
                                           {"order_type"},
                                           {"status"},
                                           {"quantity"},
                                           {"filled_quantity"},
                                           {"price", kOptional},
                                           {"average_price", kOptional}};
        // Value-initialised, so the optional fields left out of the input stay nullopt.
        Order order{};
        if (!read_payload(p, "struct Order", fields, [&](Reader& in, std::size_t i) {
                switch (i) {
                    case 0: return read_text(in, order.id);
                    case 1: return read_optional_text(in, order.client_order_id);
                    case 2: return read_pair(in, order.pair);
                    case 3: return read_enum_as(in, kSides, order.side);
                    case 4: return read_enum_as(in, kOrderTypes, order.order_type);
                    case 5: return read_enum_as(in, kOrderStatuses, order.status);
                    case 6: return read_decimal(in, order.quantity);
                    case 7: return read_decimal(in, order.filled_quantity);
                    case 8: return read_optional_decimal(in, order.price);
                    default: return read_optional_decimal(in, order.average_price);
                }
            })) {
            return false;
        }
        t_.orders.push_back(std::move(order));
        return add_record_payload(RecordKind::OrderUpdate, t_.orders.size() - 1);
    }

    bool read_balance(const Payload& p) {
        static constexpr Field fields[] = {{"asset"}, {"free"}, {"locked"}};
        Balance balance{};
        if (!read_payload(p, "struct Balance", fields, [&](Reader& in, std::size_t i) {
                switch (i) {
                    case 0: return read_text(in, balance.asset);
                    case 1: return read_decimal(in, balance.free);
                    default: return read_decimal(in, balance.locked);
                }
            })) {
            return false;
        }
        t_.balances.push_back(std::move(balance));
        return add_record_payload(RecordKind::BalanceUpdate, t_.balances.size() - 1);
    }

    bool read_subscribed(const Payload& p) {
        static constexpr Field fields[] = {{"channel"}};
        std::string channel;
        if (!read_payload(p, "struct variant Event::Subscribed", fields,
                          [&](Reader& in, std::size_t) { return read_text(in, channel); })) {
            return false;
        }
        t_.channels.push_back(std::move(channel));
        return add_record_payload(RecordKind::Subscribed, t_.channels.size() - 1);
    }

    // in is r_ on the in-place path or a sub-reader over a buffered member. The record is appended
    // to the shared derivatives table only on success, so callers take the table's last index as
    // its payload.
    template <typename Record, std::size_t N, typename ReadField>
    bool read_derivative(Reader& in, std::string_view expecting, const Field (&fields)[N],
                         ReadField&& read_field) {
        Record record{};
        if (!read_struct(in, expecting, fields, [&](Reader& field_in, std::size_t i) {
                return read_field(field_in, i, record);
            })) {
            return false;
        }
        t_.derivatives.emplace_back(record);
        return true;
    }

    // The derivatives record of one variant, read from `in` and stored.
    bool read_derivative_record(Reader& in, std::size_t variant) {
        bool ok = false;
        // variant is a position in kDerivatives, so MarkIndex at 4 falls to the default case;
        // every case sets ok.
        switch (variant) {
            case 0: {
                static constexpr Field f[] = {{"symbol"}, {"rate"}, {"mark_price"}, {"timestamp"}};
                ok = read_derivative<FundingRate>(in, "struct FundingRate", f,
                                                  [&](Reader& x, std::size_t i, FundingRate& v) {
                                                      switch (i) {
                                                          case 0: return read_pair(x, v.pair);
                                                          case 1: return read_decimal(x, v.rate);
                                                          case 2:
                                                              return read_decimal(x, v.mark_price);
                                                          default: return x.read_i64(v.timestamp);
                                                      }
                                                  });
                break;
            }
            case 1: {
                static constexpr Field f[] = {{"symbol"}, {"open_interest"}, {"timestamp"}};
                ok = read_derivative<OpenInterest>(
                    in, "struct OpenInterest", f, [&](Reader& x, std::size_t i, OpenInterest& v) {
                        switch (i) {
                            case 0: return read_pair(x, v.pair);
                            case 1: return read_decimal(x, v.open_interest);
                            default: return x.read_i64(v.timestamp);
                        }
                    });
                break;
            }
            case 2: {
                static constexpr Field f[] = {
                    {"symbol"}, {"side"}, {"price"}, {"quantity"}, {"timestamp"}};
                ok = read_derivative<Liquidation>(
                    in, "struct Liquidation", f, [&](Reader& x, std::size_t i, Liquidation& v) {
                        switch (i) {
                            case 0: return read_pair(x, v.pair);
                            case 1: return read_enum_as(x, kSides, v.side);
                            case 2: return read_decimal(x, v.price);
                            case 3: return read_decimal(x, v.quantity);
                            default: return x.read_i64(v.timestamp);
                        }
                    });
                break;
            }
            case 3: {
                static constexpr Field f[] = {
                    {"symbol"}, {"long_size"}, {"short_size"}, {"timestamp"}};
                ok = read_derivative<LongShortRatio>(
                    in, "struct LongShortRatio", f,
                    [&](Reader& x, std::size_t i, LongShortRatio& v) {
                        switch (i) {
                            case 0: return read_pair(x, v.pair);
                            case 1: return read_decimal(x, v.long_size);
                            case 2: return read_decimal(x, v.short_size);
                            default: return x.read_i64(v.timestamp);
                        }
                    });
                break;
            }
            default: {
                static constexpr Field f[] = {
                    {"symbol"}, {"mark_price"}, {"index_price"}, {"timestamp"}};
                ok = read_derivative<MarkIndex>(in, "struct MarkIndex", f,
                                                [&](Reader& x, std::size_t i, MarkIndex& v) {
                                                    switch (i) {
                                                        case 0: return read_pair(x, v.pair);
                                                        case 1:
                                                            return read_decimal(x, v.mark_price);
                                                        case 2:
                                                            return read_decimal(x, v.index_price);
                                                        default: return x.read_i64(v.timestamp);
                                                    }
                                                });
            }
        }
        return ok;
    }

    // A buffered derivatives event: exactly one member, named after its
    // variant, holding the record.
    bool read_derivatives(const Payload& p) {
        // The array form has no variant key, so it is refused outright.
        if (p.seq) return r_.fail_unpositioned("invalid type: sequence, expected string or map");
        const std::vector<Member>& m = *p.members;
        // With kind and type taken out, exactly one member must remain, as in
        // {"kind":"market","type":"derivatives","Funding":{...}}.
        if (m.size() - p.first != 1) return r_.fail_unpositioned(std::string(kSingleKey));
        Reader in(m[p.first].value);
        in.set_content_mode();
        std::size_t variant;
        // The member's key names the variant; a lookup or read error on in is forwarded to the
        // line's reader.
        if (!find_variant(in, m[p.first].key, kDerivatives, variant) ||
            !read_derivative_record(in, variant)) {
            return forward_error(r_, in);
        }
        return add_record_payload(RecordKind::Derivatives, t_.derivatives.size() - 1);
    }

    // The event of a market feed from the feed's other members: its tag
    // "type" anywhere among them (or first, in the array form).
    bool read_event(bool seq) {
        std::size_t type;
        std::size_t first = 0;
        if (seq) {
            // The array held only the feed kind.
            if (members_.empty()) {
                return r_.fail_unpositioned(
                    "invalid length 0, expected internally tagged enum Event");
            }
            if (!read_buffered_tag(members_[0].value, kEventTypes, type)) return false;
            first = 1;
        } else {
            // Move the tag out; the rest is the payload.
            bool found = false;
            // Compacts members_ in place, keeping the others in order, so the payload readers see
            // only payload fields; a second type is a duplicate.
            std::size_t kept = 0;
            for (std::size_t i = 0; i < members_.size(); ++i) {
                if (members_[i].key == "type") {
                    if (found) return r_.fail_unpositioned(duplicate_field("type"));
                    if (!read_buffered_tag(members_[i].value, kEventTypes, type)) return false;
                    found = true;
                    continue;
                }
                members_[kept++] = members_[i];
            }
            members_.resize(kept);
            if (!found) return r_.fail_unpositioned(missing_field("type"));
        }
        const Payload payload{&members_, first, seq};
        switch (type) {
            case 0: return read_trade(payload);
            case 1: return read_ticker(payload);
            case 2: return read_snapshot(payload);
            case 3: return read_delta(payload);
            case 4: return read_order(payload);
            case 5: return read_balance(payload);
            case 6: return read_subscribed(payload);
            // Disconnected and Reconnected read no fields; other buffered members are left unread.
            case 7: return add_record_payload(RecordKind::Disconnected, 0);
            case 8: return add_record_payload(RecordKind::Reconnected, 0);
            default: return read_derivatives(payload);
        }
    }

    bool read_funding(const Payload& p) {
        static constexpr Field fields[] = {{"rate"}, {"mark_price"}};
        Funding funding{};
        if (!read_payload(p, "struct variant Feed::Funding", fields,
                          [&](Reader& in, std::size_t i) {
                              // rate and mark_price go through read_f64, not the decimal readers.
                              return in.read_f64(i == 0 ? funding.rate : funding.mark_price);
                          })) {
            return false;
        }
        t_.fundings.push_back(funding);
        return add_record_payload(RecordKind::Funding, t_.fundings.size() - 1);
    }

    // A plain lookup that raises no error, unlike find_variant, so the in-place path can answer
    // false quietly; on a miss index ends at N.
    template <std::size_t N>
    static bool variant_index(std::string_view name, const std::string_view (&names)[N],
                              std::size_t& index) {
        for (index = 0; index < N; ++index) {
            if (names[index] == name) return true;
        }
        return false;
    }

    // A feed whose tags lead ("kind" then "type", "type" then "kind", or the
    // "kind" of a funding feed) is read in place, in one pass. Anything else,
    // and any fault, answers false: the caller reads the feed again whole.
    bool read_feed_in_place() {
        if (!r_.enter_object()) return false;
        std::string_view key;
        std::string_view tag;
        bool more;
        std::size_t feed_kind = 0;
        std::size_t type = 0;
        // An empty object, or a first key other than kind or type, goes to the buffered read.
        if (!r_.next_key(key, more) || !more) return false;
        if (key == "kind") {
            if (!r_.read_string(tag) || !variant_index(tag, kFeedKinds, feed_kind)) return false;
            // A funding feed takes all its other members in place; the second-tag rule of
            // read_direct_fields applies to them.
            if (feed_kind == 1) return read_funding(Payload{});
            if (!r_.next_key(key, more) || !more || key != "type") return false;
            if (!r_.read_string(tag) || !variant_index(tag, kEventTypes, type)) return false;
        } else if (key == "type") {
            if (!r_.read_string(tag) || !variant_index(tag, kEventTypes, type)) return false;
            if (!r_.next_key(key, more) || !more || key != "kind") return false;
            // After a leading type only a market kind is accepted; anything else goes to the
            // buffered read.
            if (!r_.read_string(tag) || tag != kFeedKinds[0]) return false;
        } else {
            return false;
        }
        const Payload in_place{};
        switch (type) {
            case 0: return read_trade(in_place);
            case 1: return read_ticker(in_place);
            case 2: return read_snapshot(in_place);
            case 3: return read_delta(in_place);
            case 4: return read_order(in_place);
            case 5: return read_balance(in_place);
            case 6: return read_subscribed(in_place);
            case 7:
            case 8: {
                // An empty-named optional entry with a reader that always fails: an empty key
                // fails, other keys are skipped, nothing is required, so the object has only to
                // end.
                static constexpr Field none[1] = {{"", Field::Presence::Optional}};
                if (!read_direct_fields(none, [](Reader&, std::size_t) { return false; })) {
                    return false;
                }
                return add_record_payload(
                    type == 7 ? RecordKind::Disconnected : RecordKind::Reconnected, 0);
            }
            default: {
                std::size_t variant;
                // The next key must name a variant, its value is read straight from r_, and it
                // must be the object's last key.
                if (!r_.next_key(key, more) || !more ||
                    !variant_index(key, kDerivatives, variant) ||
                    !read_derivative_record(r_, variant) || !r_.next_key(key, more) || more) {
                    return false;
                }
                return add_record_payload(RecordKind::Derivatives, t_.derivatives.size() - 1);
            }
        }
    }

    // The feed object: read in place when its tags lead, otherwise read whole
    // (its tag "kind" may come anywhere) before it is interpreted, so that a
    // fault inside it is reported as of the whole object.
    bool read_feed(Reader& r) {
        members_.clear();
        owned_keys_.clear();
        ValueKind kind;
        if (!r.peek_value(kind)) return false;
        std::size_t feed_kind = 0;
        bool seq = false;
        if (kind == ValueKind::Object) {
            // The mark taken before the in-place attempt lets reset rewind the reader for the
            // buffered read.
            const Reader::Mark start = r.mark();
            if (read_feed_in_place()) return true;
            r.reset(start);
            members_.clear();
            owned_keys_.clear();
            if (!r.enter_object()) return false;
            bool found = false;
            for (;;) {
                std::string_view key;
                bool more;
                if (!r.next_key(key, more)) return false;
                if (!more) break;
                if (key == "kind") {
                    if (found) {
                        r.fail_unpositioned(duplicate_field("kind"));
                        r.fix_position_after('}');
                        return false;
                    }
                    std::string_view tag;
                    if (!r.read_string_typed(tag, "variant identifier") ||
                        !find_variant(r, tag, kFeedKinds, feed_kind)) {
                        return false;
                    }
                    found = true;
                    continue;
                }
                // A key not pointing into the line text is copied into owned_keys_; a deque keeps
                // earlier copies in place as it grows, so the views in members_ stay valid.
                if (!in_text(key, r.text())) key = owned_keys_.emplace_back(key);
                std::string_view value;
                if (!r.buffer_value(value)) return false;
                members_.push_back({key, value});
            }
            // kind may come anywhere in the object, but it must come.
            if (!found) return r.fail_here(missing_field("kind"));
        } else if (kind == ValueKind::Array) {
            seq = true;
            if (!r.enter_array()) return false;
            bool more;
            if (!r.next_element(more)) return false;
            // The array form leads with the feed kind; the elements after it are buffered with
            // empty keys and read by position.
            if (!more) return r.fail_here("invalid length 0, expected internally tagged enum Feed");
            std::string_view tag;
            if (!r.read_string_typed(tag, "variant identifier") ||
                !find_variant(r, tag, kFeedKinds, feed_kind)) {
                return false;
            }
            for (;;) {
                if (!r.next_element(more)) return false;
                if (!more) break;
                std::string_view value;
                if (!r.buffer_value(value)) return false;
                members_.push_back({{}, value});
            }
        } else {
            return r.fail_invalid_type("internally tagged enum Feed");
        }
        // Buffered feeds are dispatched like in-place ones: market to read_event, funding straight
        // to read_funding.
        return feed_kind == 0 ? read_event(seq) : read_funding(Payload{&members_, 0, seq});
    }

    // True when part lies wholly within text's memory.
    static bool in_text(std::string_view part, std::string_view text) {
        return part.data() >= text.data() && part.data() + part.size() <= text.data() + text.size();
    }

    bool read_record() {
        static constexpr Field fields[] = {{"ts"}, {"symbol"}, {"feed"}};
        std::int64_t ts = 0;
        SymbolId symbol = 0;
        if (!read_struct(r_, "struct Record", fields, [&](Reader& in, std::size_t i) {
                switch (i) {
                    case 0: return in.read_i64(ts);
                    case 1: {
                        std::string_view text;
                        if (!in.read_string_typed(text, "a string")) return false;
                        // Interned at once, so a line failing later still leaves its symbol in the
                        // table.
                        symbol = t_.symbols.intern(text);
                        return true;
                    }
                    default: return read_feed(in);
                }
            })) {
            return false;
        }
        // kind_ and payload_ were set by the feed read inside read_struct; the payload is already
        // in its table.
        t_.records.push_back(Record{ts, symbol, payload_, kind_});
        return true;
    }

    // Replaced by a reader over each line in read.
    Reader r_{std::string_view()};
    MarketTables& t_;
    std::vector<Member> members_;
    // A deque, as its elements stay in place as it grows; members_ keeps views into them.
    std::deque<std::string> owned_keys_;
    // Scratch reused across lines so their storage is kept.
    SideLevels sides_;
    std::string base_;
    std::string quote_;
    RecordKind kind_ = RecordKind::Disconnected;
    std::uint32_t payload_ = 0;
};

RecordReader::RecordReader(MarketTables& tables) : impl_(std::make_unique<Impl>(tables)) {}
RecordReader::~RecordReader() = default;

// Forwards to the Impl, which holds the tables reference and the scratch state.
bool RecordReader::read(std::string_view line, std::string& error) {
    return impl_->read(line, error);
}

}  // namespace zentak::market
