"""Reading record lines: both forms of every record, the value kinds, and the
exact errors with their positions."""

import decimal
import json
import pathlib
import sys

import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

from _zentak_timemachine import TimeMachine

PAIR = {"base": "BTC", "quote": "USDT"}


def load(text, spec="{}"):
    handle = TimeMachine(spec)
    response = json.loads(handle.command(json.dumps({"cmd": "load", "data": text})))
    return handle, response


def load_error(text):
    with pytest.raises(RuntimeError) as error:
        load(text)
    return str(error.value)


def entry(handle, ts=10**12, symbol="S"):
    report = json.loads(handle.command(json.dumps({"cmd": "seek", "ts": ts})))
    return report["symbols"][symbol]


def market(**event):
    return json.dumps({"ts": 1, "symbol": "S", "feed": {"kind": "market", **event}})


TRADE = dict(type="trade", symbol=PAIR, price="100.5", quantity="0.25", aggressor="Buy", timestamp=7)
TRADE_ROW = [{"price": 100.5, "qty": 0.25, "side": "buy", "ts": 7}]


@pytest.mark.parametrize(
    "line",
    [
        market(**TRADE),
        # Tags anywhere, keys in any order, unknown keys of any shape skipped.
        json.dumps({"feed": {"timestamp": 7, "aggressor": "Buy", "quantity": 0.25, "price": 100.5,
                             "symbol": ["BTC", "USDT"], "type": "trade", "kind": "market", "x": [{}]},
                    "symbol": "S", "ts": 1, "extra": {"a": [1, 2]}}),
        # Array forms all the way down, enumeration as a one-key object.
        json.dumps([1, "S", ["market", "trade", ["BTC", "USDT"], "100.50", 0.25, {"Buy": None}, 7]]),
        # Exponent text and integer-valued decimals.
        market(**{**TRADE, "price": "1.005e2", "quantity": "25e-2"}),
    ],
    ids=["canonical", "reordered", "array-forms", "exponent-text"],
)
def test_trade_forms_read_the_same(line):
    handle, response = load(line)
    assert response == {"first_ts": 1, "last_ts": 1, "loaded": 1, "ok": True}
    assert entry(handle)["tape"] == TRADE_ROW


@pytest.mark.parametrize(
    "event",
    [
        dict(type="ticker", symbol=PAIR, last="1", bid="1", ask="2", volume="3", timestamp=1),
        dict(type="book_delta", symbol=PAIR, first_update_id=1, final_update_id=0, bids=[], asks=[], timestamp=1),
        dict(type="order_update", id="o1", symbol=PAIR, side="Sell", order_type="StopLimit",
             status="PartiallyFilled", quantity="1", filled_quantity="0.5", price=None),
        dict(type="order_update", id="o1", client_order_id="c", symbol=PAIR, side="Buy", order_type="Market",
             status="New", quantity=1, filled_quantity=0, price="2", average_price=2.5),
        dict(type="balance_update", asset="USDT", free="10", locked=0),
        dict(type="subscribed", channel="trades"),
        dict(type="disconnected", anything=[1, {"x": None}]),
        dict(type="reconnected"),
        dict(type="derivatives", Funding=dict(symbol=PAIR, rate="0.0001", mark_price=100, timestamp=1)),
        dict(type="derivatives", OpenInterest=[["BTC", "USDT"], "5", 1]),
        dict(type="derivatives", Liquidation=dict(symbol=PAIR, side="Sell", price=1, quantity=2, timestamp=3)),
        dict(type="derivatives", LongShortRatio=dict(symbol=PAIR, long_size=1, short_size=2, timestamp=3)),
        dict(type="derivatives", MarkIndex=dict(symbol=PAIR, mark_price=1, index_price=2, timestamp=3)),
    ],
    ids=lambda e: e["type"] + "".join(k for k in e if k[0].isupper()),
)
def test_other_events_are_accepted(event):
    _, response = load(market(**event))
    assert response["loaded"] == 1


def test_decimals_are_exact():
    lines = [
        market(**{**TRADE, "price": 0.1, "quantity": 1e-7, "timestamp": 1}),
        market(**{**TRADE, "price": "0.1", "quantity": "1e-7", "aggressor": {"Sell": None}, "timestamp": 2}),
        market(**{**TRADE, "price": "79228162514264337593543950335", "quantity": 1, "timestamp": 3}),
    ]
    handle, _ = load("\n".join(lines))
    state = entry(handle)
    # 0.1 read from a JSON number is the decimal 0.1: both trades land in one footprint row.
    assert state["footprint"] == [[7.922816251426434e28, 1.0, 0.0], [0.1, 1e-7, 1e-7]]


@pytest.mark.parametrize(
    "line, message",
    [
        ("5", "invalid type: integer `5`, expected struct Record at line 1 column 1"),
        ('{"ts":1,"symbol":"S"}', "missing field `feed` at line 1 column 21"),
        ('{"symbol":"S","feed":{"kind":"funding","rate":1,"mark_price":1}}', "missing field `ts` at line 1 column 64"),
        ('[1,"S"]', "invalid length 2, expected struct Record with 3 elements at line 1 column 7"),
        ('{"ts":1.0,"symbol":"S"}', "invalid type: floating point `1.0`, expected i64 at line 1 column 9"),
        ('{"ts":"1"}', 'invalid type: string "1", expected i64 at line 1 column 9'),
        ('{"ts":9223372036854775808}', "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 25"),
        ('{"ts":1,"ts":2}', "duplicate field `ts` at line 1 column 12"),
        ('{"ts":1,"symbol":5}', "invalid type: integer `5`, expected a string at line 1 column 18"),
        ('{"ts":1} {}', "missing field `symbol` at line 1 column 8"),
        ('{"ts":1,"symbol":"S","feed":{"kind":"funding","rate":1,"mark_price":2}} {}',
         "trailing characters at line 1 column 73"),
        # The feed's own tag is read as it comes.
        ('{"ts":1,"symbol":"S","feed":{"kind":"Market"}}',
         "unknown variant `Market`, expected `market` or `funding` at line 1 column 44"),
        ('{"ts":1,"symbol":"S","feed":{"kind":"funding","kind":"market"}}', "duplicate field `kind` at line 1 column 52"),
        ('{"ts":1,"symbol":"S","feed":{"rate":1}}', "missing field `kind` at line 1 column 38"),
        ('{"ts":1,"symbol":"S","feed":"funding"}',
         'invalid type: string "funding", expected internally tagged enum Feed at line 1 column 37'),
        # Errors found while interpreting the buffered feed point after the record.
        ('{"ts":1,"symbol":"S","feed":{"kind":"funding","rate":"1","mark_price":2}}',
         'invalid type: string "1", expected f64 at line 1 column 73'),
        ('{"ts":1,"symbol":"S","feed":{"kind":"funding","rate":1}}', "missing field `mark_price` at line 1 column 56"),
        ('{"ts":1,"symbol":"S","feed":["funding",1]}',
         "invalid length 1, expected struct variant Feed::Funding with 2 elements at line 1 column 42"),
        ('{"ts":1,"symbol":"S","feed":{"kind":"market"}}', "missing field `type` at line 1 column 46"),
        ('{"ts":1,"symbol":"S","feed":{"kind":"market","type":"Trade"}}',
         "unknown variant `Trade`, expected one of `trade`, `ticker`, `book_snapshot`, `book_delta`, "
         "`order_update`, `balance_update`, `subscribed`, `disconnected`, `reconnected`, `derivatives` "
         "at line 1 column 61"),
        ('{"feed":{"kind":"market","type":"subscribed"},"ts":1,"symbol":"S"}',
         "missing field `channel` at line 1 column 45"),
    ],
)
def test_record_errors(line, message):
    assert load_error("\n" + line) == "parse: line 2: " + message


@pytest.mark.parametrize(
    "changes, message",
    [
        ({"price": "1.2.3"}, 'invalid value: string "1.2.3", expected a Decimal type representing a fixed-point number'),
        ({"price": "abc"}, 'invalid value: string "abc", expected a Decimal type representing a fixed-point number'),
        ({"price": "0." + "0" * 28 + "1"},
         'invalid value: string "0.00000000000000000000000000001", expected a Decimal type representing a fixed-point number'),
        ({"price": "79228162514264337593543950336"},
         'invalid value: string "79228162514264337593543950336", expected a Decimal type representing a fixed-point number'),
        ({"price": 1e-30},
         "invalid value: floating point `0.000000000000000000000000000001`, expected a Decimal type representing a "
         "fixed-point number"),
        ({"price": True}, "invalid type: boolean `true`, expected a Decimal type representing a fixed-point number"),
        ({"price": None}, "invalid type: unit value, expected a Decimal type representing a fixed-point number"),
        ({"aggressor": "buy"}, "unknown variant `buy`, expected `Buy` or `Sell`"),
        ({"aggressor": 0}, "invalid type: integer `0`, expected string or map"),
        ({"aggressor": {"Buy": None, "Sell": None}}, "invalid value: map, expected map with a single key"),
        ({"symbol": "BTC/USDT"}, 'invalid type: string "BTC/USDT", expected struct Symbol'),
        ({"symbol": ["BTC"]}, "invalid length 1, expected struct Symbol with 2 elements"),
        ({"symbol": ["BTC", "USDT", "X"]}, "invalid length 3, expected 2 elements in sequence"),
        ({"timestamp": -1.5}, "invalid type: floating point `-1.5`, expected i64"),
        ({"quantity": "1", "timestamp": None}, "invalid type: unit value, expected i64"),
    ],
)
def test_value_errors_point_after_the_record(changes, message):
    line = market(**{**TRADE, **changes})
    assert load_error(line) == f"parse: line 1: {message} at line 1 column {len(line)}"


@pytest.mark.parametrize(
    "event, message",
    [
        (dict(type="derivatives", Funding={}, MarkIndex={}), "invalid value: map, expected map with a single key"),
        (dict(type="derivatives"), "invalid value: map, expected map with a single key"),
        (dict(type="derivatives", funding={}),
         "unknown variant `funding`, expected one of `Funding`, `OpenInterest`, `Liquidation`, `LongShortRatio`, "
         "`MarkIndex`"),
        (dict(type="derivatives", Liquidation=dict(symbol=PAIR, side="Short", price=1, quantity=1, timestamp=1)),
         "unknown variant `Short`, expected `Buy` or `Sell`"),
        (dict(type="book_delta", symbol=PAIR, first_update_id=-1, final_update_id=0, bids=[], asks=[], timestamp=1),
         "invalid value: integer `-1`, expected u64"),
        (dict(type="book_snapshot", symbol=PAIR, last_update_id=1, bids={}, asks=[], timestamp=1),
         "invalid type: map, expected a sequence"),
        (dict(type="order_update", id="o", symbol=PAIR, side="Buy", order_type="Limit", status="New", quantity=1),
         "missing field `filled_quantity`"),
        (dict(type="ticker", symbol=PAIR, last=1, last_=1, bid=1, ask=1, volume=1, timestamp=1, **{"type ": 1}), None),
    ],
)
def test_event_errors(event, message):
    line = market(**event)
    if message is None:
        assert load(line)[1]["loaded"] == 1
    else:
        assert load_error(line) == f"parse: line 1: {message} at line 1 column {len(line)}"


def with_huge_numbers(line):
    """json.dumps writes an infinite float as Infinity: a number beyond a double's range there."""
    return line.replace("-Infinity", "-1e400").replace("Infinity", "1E+999")


INF = float("inf")


@pytest.mark.parametrize("line", [
    '{"x":1e400,' + market(**TRADE)[1:],
    market(**TRADE).replace('"kind"', '"x":-1e999,"kind"'),
    market(**TRADE)[:-2] + ',"x":[1e400,{"y":1E+999}]}}',
    json.dumps({"ts": 1, "symbol": "S", "feed": {"type": "trade", **TRADE, "x": INF, "kind": "market"}}),
    market(**dict(TRADE, symbol=dict(PAIR, x=INF))),
    market(type="derivatives", OpenInterest=dict(symbol=PAIR, open_interest=1, timestamp=1, x=-INF)),
], ids=["record", "feed-first", "feed-last", "payload-buffered", "nested", "derivatives"])
def test_unused_keys_are_skipped_by_their_syntax_alone(line):
    assert load(with_huge_numbers(line))[1]["loaded"] == 1


@pytest.mark.parametrize("line", [
    market(**dict(TRADE, price=INF)),
    json.dumps({"ts": 1, "symbol": "S", "feed": {"type": "trade", **TRADE, "price": INF, "kind": "market"}}),
    market(type="derivatives", OpenInterest=dict(symbol=PAIR, open_interest=-INF, timestamp=1)),
], ids=["in-place", "buffered", "derivatives"])
def test_a_number_out_of_range_that_is_read_is_refused_where_it_stands(line):
    line = with_huge_numbers(line)
    end = max(line.find("1E+999") + 6, line.find("1e400") + 5)
    assert load_error(line) == f"parse: line 1: number out of range at line 1 column {end}"


def test_duplicate_keys_inside_a_feed_are_refused():
    line = '{"ts":1,"symbol":"S","feed":{"kind":"market","type":"balance_update","asset":"A","free":1,"free":2,"locked":0}}'
    assert load_error(line) == f"parse: line 1: duplicate field `free` at line 1 column {len(line)}"


def test_json_integers_beyond_64_bits_are_exact_decimals():
    def row(price, quantity):
        return market(**{**TRADE, "price": 1, "quantity": 1}).replace(
            '"price": 1, "quantity": 1', f'"price": {price}, "quantity": {quantity}')

    top = 2**96 - 1
    handle, _ = load("\n".join([row(10**20 + 1, 1), row(10**20 + 2, 1), row(1, top), row(-(2**64) - 5, 1)]))
    footprint = entry(handle)["footprint"]
    # Two prices one apart stay two rows; 2^96 - 1 is in range.
    assert [r[0] for r in footprint] == [1e20, 1e20, 1.0, -1.8446744073709552e19]
    assert footprint[2] == [1.0, float(top), 0.0]

    book = json.dumps({"ts": 1, "symbol": "S", "feed": {"kind": "market", "type": "book_snapshot", "symbol": PAIR,
                                                         "last_update_id": 1, "bids": [["B", 1]], "asks": [["A", 1]],
                                                         "timestamp": 1}})
    handle, _ = load(book.replace('"B"', str(2**64 + 1)).replace('"A"', str(2**64 + 3)))
    assert entry(handle)["book"]["spread"] == 2.0
    # One past the range is refused.
    message = load_error(row(2**96, 1))
    assert message.startswith("parse: line 1: invalid value: ")
    assert "expected a Decimal type representing a fixed-point number at line 1" in message


@pytest.mark.parametrize(
    "text",
    ["\x00", '{"ts":1,"symbol":"\x00"', '{"ts":1,"symbol":"\\ud800"}', "[" * 100_000,
     '{"ts":1,"symbol":"S","feed":{"kind":"market","x":' + "[" * 200 + "}}", "x" * 5_000_000],
    ids=["nul", "nul-in-string", "lone-surrogate", "deep", "deep-buffered", "huge-line"],
)
def test_hostile_lines_fail_cleanly(text):
    assert load_error(text).startswith("parse: line 1: ")


@settings(max_examples=25, deadline=None)
@given(st.lists(st.tuples(st.integers(1, 10**17), st.integers(-30, 14), st.booleans(), st.sampled_from(["", "0", "00"])),
                min_size=1, max_size=100))
def test_json_fractions_read_as_their_shortest_text(numbers):
    # A JSON number with a fraction or exponent is the decimal of the shortest
    # text of its double: load it as a number and as that text, compare.
    texts = []
    for mantissa, exponent, negative, zeros in numbers:
        text = ("-" if negative else "") + f"{mantissa}" + (f".{zeros}" if zeros else "") + f"e{exponent}"
        shortest = decimal.Decimal(repr(float(text)))
        if shortest.is_zero() or -shortest.as_tuple().exponent > 28 or abs(shortest.adjusted()) > 27:
            continue
        texts.append((text, format(shortest, "f")))
    if not texts:
        return
    as_number = [market(**{**TRADE, "quantity": "1"}).replace('"quantity": "1"', f'"quantity": {n}') for n, _ in texts]
    as_text = [market(**{**TRADE, "quantity": s}) for _, s in texts]
    spec = '{"tape_cap":1000}'
    assert entry(load("\n".join(as_number), spec)[0])["tape"] == entry(load("\n".join(as_text), spec)[0])["tape"]


def test_feed_key_order_and_form_do_not_change_what_is_read():
    # Feeds whose tags lead are read in one pass, others whole and then
    # interpreted: the same log written both ways must give the same market.
    sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "bench"))
    import generate_log

    records = list(generate_log.generate(3000, symbols=3, seed=11, snapshot_every=50))

    def tags_last(record):
        feed = dict(record["feed"])
        tags = {k: feed.pop(k) for k in ("kind", "type") if k in feed}
        return {**record, "feed": {**feed, **tags}}

    def text(rs):
        return "\n".join(json.dumps(r) for r in rs)

    spec = '{"book_depth":5,"tape_cap":5,"indicators":[["Ema",[10]]]}'
    play = json.dumps({"cmd": "play", "from": 900, "to": 6000, "step": 250})
    leading, _ = load(text(records), spec)
    trailing, _ = load(text(tags_last(r) for r in records), spec)
    assert leading.command(play) == trailing.command(play)
