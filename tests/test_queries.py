"""Time queries: the per-symbol fold, the report text, seek and play."""

import json
import os
from decimal import ROUND_HALF_UP, Decimal
import math
import pathlib
import subprocess
import sys
import textwrap

import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

from _zentak_timemachine import TimeMachine
from market_log import delta, funding, load, order, run, snapshot, ticker, trade


def state(lines, spec="{}", ts=10**9, symbol="S"):
    handle = TimeMachine(spec)
    load(handle, lines)
    return json.loads(run(handle, cmd="seek", ts=ts))["symbols"][symbol]


def test_example_report_byte_for_byte():
    handle = TimeMachine('{"indicators":[["Sma",[3]]]}')
    load(handle, [snapshot(1000, [["100", "2"]], [["101", "1.5"]], symbol="X"),
                  trade(999, "100.5", "0.25", symbol="X")])
    assert run(handle, cmd="seek", ts=1000) == (
        '{"ts":1000,"symbols":{"X":{"last":100.5,"book":{"bids":[{"price":100.0,"qty":2.0}],'
        '"asks":[{"price":101.0,"qty":1.5}],"spread":1.0},"tape":[{"price":100.5,"qty":0.25,"side":"buy","ts":999}],'
        '"footprint":[[100.5,0.25,0.0]],"funding":null,"indicators":{"Sma(3)":null}}}}'
    )
    assert run(handle, cmd="state_at", ts=1000) == run(handle, cmd="seek", ts=1000)


def test_symbol_without_market_state():
    assert state([order(1)], spec='{"indicators":[["Ema",[3]]]}') == {
        "last": 0.0, "book": {"bids": [], "asks": [], "spread": None}, "tape": [], "footprint": [],
        "funding": None, "indicators": {"Ema(3)": None}}


@pytest.mark.parametrize(
    "lines, book",
    [
        # Depth 2: best two per side, bids from the top.
        ([snapshot(1, [["99", "1"], ["100", "1"], ["101", "1"]], [["104", "1"], ["102", "1"], ["103", "1"]])],
         {"bids": [{"price": 101.0, "qty": 1.0}, {"price": 100.0, "qty": 1.0}],
          "asks": [{"price": 102.0, "qty": 1.0}, {"price": 103.0, "qty": 1.0}], "spread": 1.0}),
        # A snapshot replaces the whole book and keeps zero levels; a repeated price keeps the later quantity.
        ([snapshot(1, [["90", "5"]], [["95", "5"]]), snapshot(2, [["100", "0"], ["100.0", "3"]], [["100.5", "0"]])],
         {"bids": [{"price": 100.0, "qty": 3.0}], "asks": [{"price": 100.5, "qty": 0.0}], "spread": 0.5}),
        # Deltas: zero at any scale removes, 1.5 and 1.50 are one level, absent prices are ignored.
        ([snapshot(1, [["100", "1"], ["99", "1"]], [["101", "1"]]),
          delta(2, [["100.00", "0.000"], ["98", "0"], ["99.0", "2"]], [["101", "-0"], ["102", "4"]])],
         {"bids": [{"price": 99.0, "qty": 2.0}], "asks": [{"price": 102.0, "qty": 4.0}], "spread": 3.0}),
        # Crossed books are kept.
        ([snapshot(1, [["101", "1"]], [["100", "1"]])],
         {"bids": [{"price": 101.0, "qty": 1.0}], "asks": [{"price": 100.0, "qty": 1.0}], "spread": -1.0}),
        # Opposite extremes: the spread leaves the decimal range and is the nearest float.
        ([snapshot(1, [["-79228162514264337593543950335", "1"]], [["79228162514264337593543950335", "1"]])],
         {"bids": [{"price": -7.922816251426434e28, "qty": 1.0}],
          "asks": [{"price": 7.922816251426434e28, "qty": 1.0}], "spread": 1.5845632502852868e29}),
        # Same signs, but the difference needs a scale the range cannot hold at that size.
        ([snapshot(1, [["7922816251426433759354395033.5", "1"]], [["79228162514264337593543950335", "1"]])],
         {"bids": [{"price": 7.922816251426434e27, "qty": 1.0}],
          "asks": [{"price": 7.922816251426434e28, "qty": 1.0}],
          "spread": float(Decimal("79228162514264337593543950335") - Decimal("7922816251426433759354395033.5"))}),
        # Crossed near the limit: the difference is negative.
        ([snapshot(1, [["79228162514264337593543950335", "1"]], [["0.5", "1"]])],
         {"bids": [{"price": 7.922816251426434e28, "qty": 1.0}], "asks": [{"price": 0.5, "qty": 1.0}],
          "spread": -7.922816251426434e28}),
    ],
    ids=["depth", "snapshot-replaces", "deltas", "crossed", "spread-out-of-range", "spread-out-of-range-same-sign",
         "spread-out-of-range-crossed"],
)
def test_book(lines, book):
    assert state(lines, spec='{"book_depth":2}')["book"] == book


def test_trades_tape_footprint_and_last():
    lines = [trade(1, "100", "1.5"), trade(2, "100", "2.25"), trade(3, "100.0", "1", "Sell"), ticker(4, "105"),
             trade(5, "99", "0.000000004", "Sell", timestamp=-7), trade(6, "101", "1"), ticker(7, "102.5")]
    s = state(lines, spec='{"tape_cap":3,"book_depth":2}')
    assert s["last"] == 102.5
    assert s["tape"] == [{"price": 101.0, "qty": 1.0, "side": "buy", "ts": 6},
                         {"price": 99.0, "qty": 0.0, "side": "sell", "ts": -7},
                         {"price": 100.0, "qty": 1.0, "side": "sell", "ts": 3}]
    assert s["footprint"] == [[101.0, 1.0, 0.0], [100.0, 3.75, 1.0]]
    assert state(lines[:4])["last"] == 105.0 and state(lines[:5])["last"] == 99.0


def test_footprint_sum_that_leaves_the_range_keeps_the_old_volume():
    big = "79228162514264337593543950335"
    s = state([trade(1, "1", big), trade(2, "1", "1"), trade(3, "1", "2", "Sell")])
    assert s["footprint"] == [[1.0, 7.922816251426434e28, 2.0]]


def test_funding_is_rounded_and_replaced():
    assert state([funding(1, 0.000123456789, 100.123456789)])["funding"] == {"rate": 0.00012346, "mark_price": 100.12345679}
    assert state([funding(1, 1, 2), funding(2, -0.5, 3)])["funding"] == {"rate": -0.5, "mark_price": 3.0}
    # Too large to scale by 10^8 without overflow: already whole at eight decimals, kept as is.
    huge = funding(1, 1e301, -1.7976931348623157e308)
    assert state([huge])["funding"] == {"rate": 1e301, "mark_price": -1.7976931348623157e308}


def report_text(x):
    """The report's text of x: rounded to eight decimals (halves away from zero), then the
    shortest digits, laid out plainly for decimal exponents -5 to 15 and with an exponent
    otherwise."""
    scaled = x * 1e8
    if math.isfinite(scaled):  # at 2^53 and above, scaled is whole already
        x = scaled / 1e8 if abs(scaled) >= 2**53 else float(Decimal(scaled).quantize(Decimal(1), rounding=ROUND_HALF_UP)) / 1e8
    sign = "-" if math.copysign(1, x) < 0 else ""
    if x == 0:
        return sign + "0.0"
    _, digits, exponent = Decimal(repr(abs(x))).normalize().as_tuple()
    digits = "".join(map(str, digits))
    e = len(digits) - 1 + exponent
    if e > 15 or e < -5:
        return sign + digits[0] + ("." + digits[1:] if digits[1:] else "") + f"e{'-' if e < 0 else '+'}{abs(e)}"
    if e < 0:
        return sign + "0." + "0" * (-e - 1) + digits
    if e >= len(digits) - 1:
        return sign + digits + "0" * (e - len(digits) + 1) + ".0"
    return sign + digits[:e + 1] + "." + digits[e + 1:]


@settings(max_examples=200, deadline=None)
@given(st.lists(st.one_of(st.floats(allow_nan=False, allow_infinity=False),
                          st.floats(-1e8, 1e8), st.integers(-10**15, 10**15).map(lambda k: k / 1e8)),
                min_size=2, max_size=2))
def test_report_numbers_are_rounded_and_laid_out_as_their_shortest_text(pair):
    rate, mark = pair
    handle = TimeMachine("{}")
    load(handle, [funding(1, rate, mark)])
    text = run(handle, cmd="seek", ts=1)
    assert f'"funding":{{"rate":{report_text(rate)},"mark_price":{report_text(mark)}}}' in text


@settings(max_examples=80, deadline=None)
@given(st.lists(st.one_of(
    st.tuples(st.just("trade"), st.integers(0, 80), st.integers(1, 9), st.sampled_from(["Buy", "Sell"])),
    st.tuples(st.just("delta"), st.sampled_from(["bids", "asks"]), st.integers(0, 80), st.integers(0, 3))),
    max_size=150))
def test_footprint_and_books_over_many_prices_follow_a_model(events):
    # Enough distinct prices, arriving in any order, that the rows and levels move and grow.
    footprint, book = {}, {"bids": {}, "asks": {}}
    lines = []
    for ts, event in enumerate(events):
        if event[0] == "trade":
            _, price, qty, side = event
            lines.append(trade(ts, f"{price / 4}", str(qty), side))
            row = footprint.setdefault(price, [0, 0])
            row[side == "Sell"] += qty
        else:
            _, side, price, qty = event
            levels = [[f"{price / 4}", str(qty)]]
            lines.append(delta(ts, levels, []) if side == "bids" else delta(ts, [], levels))
            if qty:
                book[side][price] = qty
            else:
                book[side].pop(price, None)
    got = state(lines or [order(0)], spec='{"book_depth":1000}')
    assert got["footprint"] == [[p / 4, float(b), float(s)] for p, (b, s) in sorted(footprint.items(), reverse=True)]
    for side, best_first in (("bids", True), ("asks", False)):
        assert got["book"][side] == [{"price": p / 4, "qty": float(q)}
                                     for p, q in sorted(book[side].items(), reverse=best_first)]


@pytest.mark.parametrize(
    "qty, text",
    [("100", "100.0"), ("0.00001", "0.00001"), ("0.000001", "1e-6"), ("20000000000000000", "2e+16"),
     ("0.000000004", "0.0"), ("123.45", "123.45"), ("1125899906842624", "1125899906842624.0"), ("0.00000025", "2.5e-7"),
     ("-1.5", "-1.5"), ("15000000000000000", "1.5e+16")],
)
def test_number_layout(qty, text):
    handle = TimeMachine("{}")
    load(handle, [trade(1, "1", qty)])
    assert f'"tape":[{{"price":1.0,"qty":{text},' in run(handle, cmd="seek", ts=1)


def test_symbols_are_escaped_and_ordered_by_bytes():
    handle = TimeMachine("{}")
    load(handle, [trade(1, "1", symbol=s) for s in ["b", 'q"x', "B", "é", "a\\\n"]])
    text = run(handle, cmd="seek", ts=1)
    keys = list(json.loads(text)["symbols"])
    assert keys == sorted(keys, key=lambda k: k.encode())
    assert '"q\\"x":' in text and '"a\\\\\\n":' in text and '"é":' in text


def test_seek_bounds_and_play_series():
    handle = TimeMachine("{}")
    load(handle, [trade(10, "1"), trade(10, "2"), trade(20, "3", symbol="T")])
    assert run(handle, cmd="seek", ts=9) == '{"ts":9,"symbols":{}}'
    assert json.loads(run(handle, cmd="seek", ts=10))["symbols"]["S"]["last"] == 2.0
    assert list(json.loads(run(handle, cmd="seek", ts=19))["symbols"]) == ["S"]
    assert [r["ts"] for r in json.loads(run(handle, cmd="play", **{"from": 0, "to": 10, "step": 3}))] == [0, 3, 6, 9]
    assert [r["ts"] for r in json.loads(run(handle, cmd="play", **{"from": 0, "to": 10, "step": 5}))] == [0, 5, 10]
    assert run(handle, cmd="play", **{"from": 10, "to": 0, "step": 1}) == "[]"
    top = 9223372036854775807
    plays = [({"from": top - 7, "to": top - 1, "step": 5}, [top - 7, top - 2]),
             ({"from": top - 1, "to": top, "step": 1}, [top - 1, top]),
             ({"from": top, "to": top, "step": top}, [top])]
    for args, times in plays:
        assert [r["ts"] for r in json.loads(run(handle, cmd="play", **args))] == times


def test_play_limit():
    handle = TimeMachine("{}")
    load(handle, [trade(1, "1")])
    # Exactly at the limit (before the first record, so every report is small).
    played = run(handle, cmd="play", **{"from": -2_000_000, "to": -1_000_001, "step": 1})
    assert played.count('{"ts":') == 1_000_000
    for args, asked in [({"from": 0, "to": 1_000_000, "step": 1}, "1000001"),
                        ({"from": -9223372036854775808, "to": 9223372036854775807, "step": 1}, "18446744073709551616")]:
        with pytest.raises(RuntimeError) as error:
            run(handle, cmd="play", **args)
        assert str(error.value) == f"bad spec: play would produce {asked} reports; the limit is 1000000"
    assert run(handle, cmd="seek", ts=1).startswith('{"ts":1,')


@pytest.mark.parametrize("symbols", ["A", "AB"], ids=["one symbol", "two symbols"])
def test_play_answer_is_held_to_its_byte_budget(monkeypatch, symbols):
    handle = TimeMachine("{}")
    load(handle, [trade(1, "1", symbol=s) for s in symbols])
    whole = run(handle, cmd="play", **{"from": 0, "to": 99, "step": 1})
    monkeypatch.setenv("ZENTAK_ANSWER_BYTES", str(len(whole) // 2))
    with pytest.raises(RuntimeError) as error:
        run(handle, cmd="play", **{"from": 0, "to": 99, "step": 1})
    assert str(error.value) == (
        f"data: play answer would pass the budget of {len(whole) // 2} bytes; ask for fewer times "
        "(a shorter range or a larger step), or set ZENTAK_ANSWER_BYTES")
    # Fewer times fit, and the handle is as before.
    assert run(handle, cmd="play", **{"from": 0, "to": 99, "step": 4}) == \
        "[" + ",".join(run(handle, cmd="seek", ts=t) for t in range(0, 100, 4)) + "]"
    monkeypatch.setenv("ZENTAK_ANSWER_BYTES", str(len(whole)))
    assert run(handle, cmd="play", **{"from": 0, "to": 99, "step": 1}) == whole
    for value in ["0", "-5", "1e9", "lots"]:
        monkeypatch.setenv("ZENTAK_ANSWER_BYTES", value)
        with pytest.raises(RuntimeError) as error:
            run(handle, cmd="play", **{"from": 0, "to": 1, "step": 1})
        assert str(error.value) == f'bad spec: ZENTAK_ANSWER_BYTES must be a whole number of bytes above 0, not "{value}"'


SPEC = '{"book_depth":3,"tape_cap":4,"indicators":[["Sma",[3]],["Ema",[2]],["Wma",[5]],["Kama",[4,2,30]]]}'

events = st.one_of(
    st.builds(lambda p, q, s: ("trade", p, q, s), st.integers(95, 105), st.integers(1, 9), st.sampled_from(["Buy", "Sell"])),
    st.builds(lambda b, a: ("snapshot", b, a), st.lists(st.integers(90, 100), max_size=4), st.lists(st.integers(100, 110), max_size=4)),
    st.builds(lambda b, q: ("delta", b, q), st.integers(90, 110), st.integers(0, 2)),
    st.builds(lambda p: ("ticker", p), st.integers(95, 105)),
    st.builds(lambda r: ("funding", r), st.integers(-5, 5)),
)


def line_of(ts, symbol, event):
    kind = event[0]
    if kind == "trade":
        return trade(ts, str(event[1]), str(event[2]), event[3], symbol=symbol)
    if kind == "snapshot":
        return snapshot(ts, [[str(p), "1"] for p in event[1]], [[str(p), "2"] for p in event[2]], symbol=symbol)
    if kind == "delta":
        return delta(ts, [[str(event[1]), str(event[2])]], [], symbol=symbol)
    if kind == "ticker":
        return ticker(ts, str(event[1]), symbol=symbol)
    return funding(ts, event[1] / 1000, 100, symbol=symbol)


@settings(max_examples=60, deadline=None)
@given(
    st.lists(st.tuples(st.integers(0, 30), st.sampled_from("ABCDE"), events), max_size=60),
    st.integers(-5, 35), st.integers(1, 7), st.integers(0, 12),
)
def test_play_equals_seeks(records, start, step, count):
    handle = TimeMachine(SPEC)
    load(handle, [line_of(ts, symbol, event) for ts, symbol, event in records])
    stop = start + step * count
    if not records:
        return
    played = run(handle, cmd="play", **{"from": start, "to": stop, "step": step})
    seeks = [run(handle, cmd="seek", ts=t) for t in range(start, stop + 1, step)]
    assert played == "[" + ",".join(seeks) + "]"
    assert run(handle, cmd="play", **{"from": start, "to": stop, "step": step}) == played


@pytest.mark.parametrize("symbols", ["A", "AB"], ids=["one symbol", "two symbols"])
def test_long_plays_equal_their_seeks(symbols):
    # Past the first entries, whose size sets the room made for the rest.
    handle = TimeMachine(SPEC)
    load(handle, [trade(ts, str(100 + ts % 7), str(1 + ts % 3), "Buy", symbol=s)
                  for ts in range(0, 300, 3) for s in symbols])
    played = run(handle, cmd="play", **{"from": -10, "to": 400, "step": 2})
    assert played == "[" + ",".join(run(handle, cmd="seek", ts=t) for t in range(-10, 401, 2)) + "]"


def test_large_bounds_allocate_nothing_up_front():
    script = textwrap.dedent("""
        import json, resource, sys
        sys.path.insert(0, sys.argv[1])
        from _zentak_timemachine import TimeMachine
        from market_log import load, run, trade
        before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
        spec = {"tape_cap": 10**12, "book_depth": 10**12,
                "indicators": [["Sma", [16777216]], ["Wma", [16777216]], ["MedianMa", [16777216]]]}
        handle = TimeMachine(json.dumps(spec))
        load(handle, [trade(t, "1", symbol=s) for t in range(5) for s in "AB"])
        run(handle, cmd="play", **{"from": 0, "to": 4, "step": 1})
        print(resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - before)
    """)
    grown_kib = int(subprocess.run([sys.executable, "-c", script, str(pathlib.Path(__file__).parent)],
                                   check=True, capture_output=True, text=True).stdout)
    assert grown_kib < 32 * 1024


def test_queries_work_in_a_forked_child():
    handle = TimeMachine("{}")
    load(handle, [trade(1, "1", symbol=s) for s in "ABCD"])
    expected = run(handle, cmd="seek", ts=1)  # starts the worker pool in the parent
    pid = os.fork()
    if pid == 0:
        try:
            os._exit(0 if run(TimeMachine("{}"), cmd="version") and run(handle, cmd="seek", ts=1) == expected else 1)
        except BaseException:
            os._exit(2)
    _, status = os.waitpid(pid, 0)
    assert os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0
