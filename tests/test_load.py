"""Loading a record log: lines, blanks, trimming, numbering, ordering and
replacement of the previous log only on success."""

import json

import pytest

from _zentak_timemachine import TimeMachine


def trade(ts, symbol="S", price="100", timestamp=None):
    return json.dumps({"ts": ts, "symbol": symbol, "feed": {
        "kind": "market", "type": "trade", "symbol": ["B", "Q"], "price": price, "quantity": "1",
        "aggressor": "Buy", "timestamp": ts if timestamp is None else timestamp}})


def command(handle, **cmd):
    return handle.command(json.dumps(cmd))


@pytest.mark.parametrize(
    "text, loaded",
    [
        ("", 0),
        ("\n\n  \t\n", 0),
        (trade(1) + "\n\n   \n" + trade(2), 2),
        (trade(1) + "\r\n" + trade(2) + "\r\n", 2),
        ("\u3000\u00a0" + trade(1) + "\u2029\u0085 \x0b\x0c\r", 1),
        (trade(1) + "\n", 1),
    ],
    ids=["empty", "blank", "blank-lines", "crlf", "unicode-blanks", "final-newline"],
)
def test_line_splitting(text, loaded):
    handle = TimeMachine("{}")
    assert json.loads(command(handle, cmd="load", data=text))["loaded"] == loaded


def test_errors_count_blank_lines_and_trimmed_columns():
    text = trade(1) + "\n\n  \n\n" + "   \u3000  [1]"
    with pytest.raises(RuntimeError) as error:
        command(TimeMachine("{}"), cmd="load", data=text)
    # Column 3 counts from the first non-blank character of line 5.
    assert str(error.value) == "parse: line 5: invalid length 1, expected struct Record with 3 elements at line 1 column 3"


@pytest.mark.parametrize(
    "text, message",
    [
        # A carriage return inside a line is a blank, not a line end.
        (trade(1) + " " + trade(2), f"parse: line 1: trailing characters at line 1 column {len(trade(1)) + 2}"),
        (trade(1) + "\r" + trade(2), f"parse: line 1: trailing characters at line 1 column {len(trade(1)) + 2}"),
    ],
    ids=["two-objects", "lone-cr"],
)
def test_one_record_per_line(text, message):
    with pytest.raises(RuntimeError) as error:
        command(TimeMachine("{}"), cmd="load", data=text)
    assert str(error.value) == message


def test_records_are_sorted_stably_and_failed_loads_change_nothing():
    handle = TimeMachine("{}")
    text = "\n".join([trade(300, price="3"), trade(100, price="1"), trade(200, price="2a"[0]),
                      trade(200, price="9", timestamp=201)])
    assert command(handle, cmd="load", data=text) == '{"first_ts":100,"last_ts":300,"loaded":4,"ok":true}'
    before = command(handle, cmd="seek", ts=200)
    tape = json.loads(before)["symbols"]["S"]["tape"]
    # Equal ts keep their line order: the later line is the newer trade.
    assert [t["price"] for t in tape] == [9.0, 2.0, 1.0]
    with pytest.raises(RuntimeError, match="^parse: line 2: "):
        command(handle, cmd="load", data=trade(5) + "\n{}")
    assert command(handle, cmd="seek", ts=200) == before
    assert command(handle, cmd="load", data="") == '{"first_ts":null,"last_ts":null,"loaded":0,"ok":true}'
    with pytest.raises(RuntimeError, match="^data: no data loaded; call load first$"):
        command(handle, cmd="seek", ts=200)


def test_long_unsorted_log_sorts_stably():
    # Long enough that the sort works in runs merged together; few distinct ts, so runs of equal
    # ts cross every merge.
    count = 200_000
    times = [(i * 7919) % 997 for i in range(count)]
    handle = TimeMachine(json.dumps({"tape_cap": count}))
    command(handle, cmd="load", data="\n".join(trade(t, timestamp=i) for i, t in enumerate(times)))
    tape = json.loads(command(handle, cmd="seek", ts=10**6))["symbols"]["S"]["tape"]
    assert [t["ts"] for t in reversed(tape)] == sorted(range(count), key=lambda i: times[i])
