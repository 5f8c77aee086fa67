"""Loading a record log: lines, blanks, trimming, numbering, ordering and
replacement of the previous log only on success."""

import json
import subprocess

import pytest

from _zentak_timemachine import TimeMachine
from cpp_drivers import driver_path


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


def outcome(call):
    try:
        return "ok", call()
    except RuntimeError as error:
        return "error", str(error)


@pytest.mark.parametrize("text", [
    "",
    "\n \u3000\n",
    trade(3) + "\r\n\n" + trade(1, symbol="Å") + "\r\n",
    trade(1) + "\n" + trade(2) + "\n{}\n" + trade(3),
    trade(1) + " " + trade(2),
    "\u00a0" + trade(1)[:-1],
], ids=["empty", "blank", "lines", "bad-line", "two-objects", "cut-short"])
def test_direct_load_answers_as_the_load_command_does(text):
    # Every handle starts with one record, so a failed load shows that it kept it.
    def fresh():
        handle = TimeMachine("{}")
        command(handle, cmd="load", data=trade(7, symbol="before"))
        return handle

    def after(handle):
        return outcome(lambda: command(handle, cmd="seek", ts=10))

    expected_handle = fresh()
    expected = outcome(lambda: command(expected_handle, cmd="load", data=text)), after(expected_handle)
    encoded = text.encode()
    for data in (text, encoded, bytearray(encoded), memoryview(encoded)):
        handle = fresh()
        assert (outcome(lambda: handle.load(data)), after(handle)) == expected


def test_long_strings_read_as_written_whatever_they_hold():
    # Symbols past one and two vector blocks, with escapes and bytes above 0x7F
    # before and after a block's edge.
    symbols = ["S" * 31 + "é", "S" * 15 + "ü" + "S" * 40, "Ä" * 40, "S" * 33 + "\\", "S" * 70 + '"', "€" * 3]
    handle = TimeMachine("{}")
    handle.load("\n".join(trade(ts, symbol=symbol) for ts, symbol in enumerate(symbols, 1)))
    report = json.loads(command(handle, cmd="seek", ts=10))
    assert sorted(report["symbols"]) == sorted(symbols)


def test_thousands_of_symbols_and_pairs_are_told_apart():
    handle = TimeMachine("{}")
    lines = [json.dumps({"ts": i, "symbol": f"S{i}", "feed": {
        "kind": "market", "type": "trade", "symbol": [f"B{i}", f"Q{i % 7}"], "price": str(i), "quantity": "1",
        "aggressor": "Buy", "timestamp": i}}) for i in range(3000)]
    handle.load("\n".join(lines))
    symbols = json.loads(command(handle, cmd="seek", ts=5000))["symbols"]
    assert {name: report["last"] for name, report in symbols.items()} == {f"S{i}": i for i in range(3000)}


def test_vector_string_scans_agree_with_a_byte_by_byte_reading():
    # Every run length, ending byte and offset, byte by byte against the vector scans.
    result = subprocess.run([driver_path("string_scan_driver")], capture_output=True, text=True)
    assert (result.returncode, result.stdout) == (0, "ok\n")


@pytest.mark.parametrize("data", [b"\xff", trade(1).encode() + b"\n\xc3(", "é".encode()[:1]])
def test_bytes_that_are_not_utf8_are_refused_as_decoding_refuses_them(data):
    handle = TimeMachine("{}")
    handle.load(trade(5))
    with pytest.raises(UnicodeDecodeError) as error:
        handle.load(data)
    with pytest.raises(UnicodeDecodeError) as decoding:
        data.decode("utf-8")
    got, want = error.value, decoding.value
    assert (got.object, got.start, got.end, got.reason) == (want.object, want.start, want.end, want.reason)
    assert json.loads(handle.info())["records"] == 1


def test_skip_bad_lines_loads_the_good_lines_and_names_the_first_bad_ones():
    good = [trade(t) for t in range(1, 6)]
    bad = [f'{{"ts":{t},"symbol":"only-in-a-bad-line"}}' for t in range(11)] + [trade(9) + " {}"]
    lines = good[:2] + bad + good[2:] + [trade(6)[:-3]]  # the last line cut short
    handle = TimeMachine("{}")
    answer = json.loads(handle.load("\n".join(lines), skip_bad_lines=True))
    assert answer["loaded"] == 5 and answer["skipped"] == 13 and answer["ok"] is True
    assert (answer["first_ts"], answer["last_ts"]) == (1, 5)
    assert answer["bad_lines"][:2] == [
        {"line": 3, "error": f"missing field `feed` at line 1 column {len(bad[0])}"},
        {"line": 4, "error": f"missing field `feed` at line 1 column {len(bad[1])}"},
    ]
    assert [bad["line"] for bad in answer["bad_lines"]] == list(range(3, 13))
    # The records read are exactly those of the good lines, and nothing of a bad line shows.
    only_good = TimeMachine("{}")
    only_good.load("\n".join(good))
    assert command(handle, cmd="seek", ts=10) == command(only_good, cmd="seek", ts=10)
    assert handle.info() == only_good.info()
    # Without bad lines the answer still tells that none were skipped.
    assert json.loads(handle.load(trade(1), skip_bad_lines=True))["bad_lines"] == []


def test_progress_is_reported_and_a_failing_progress_stops_the_load():
    text = (trade(1) + "\n") * 150_000  # 24 MB: progress every 8 MB or so
    handle = TimeMachine("{}")
    seen = []
    assert json.loads(handle.load(text, progress=seen.append))["loaded"] == 150_000
    assert len(seen) == 2 and 8 << 20 <= seen[0] < seen[1] < len(text)

    def interrupt(done):
        raise KeyboardInterrupt

    with pytest.raises(KeyboardInterrupt):
        handle.load(trade(2) + "\n" + text, progress=interrupt)
    assert json.loads(handle.info())["records"] == 150_000


def test_a_log_read_in_pieces_numbers_its_lines_and_keeps_its_order_across_them():
    # About 3.5 MB: read as several pieces of about a megabyte; the bad lines sit in different
    # pieces, and equal ts of one symbol straddle every piece boundary.
    count = 21_000
    lines = [trade(i % 500, symbol="ABC"[i % 3], timestamp=i) for i in range(count)]
    bad = [3, 9_001, 15_002]  # line numbers
    for n in bad:
        lines[n - 1] = '{"ts":1,"symbol":"S"}'
    handle = TimeMachine(json.dumps({"tape_cap": count}))
    with pytest.raises(RuntimeError, match="^parse: line 9001: missing field `feed`"):
        command(handle, cmd="load", data="\n".join([trade(0)] * 3 + lines[3:]))
    answer = json.loads(handle.load("\n".join(lines), skip_bad_lines=True))
    assert (answer["loaded"], [b["line"] for b in answer["bad_lines"]]) == (count - 3, bad)
    symbols = json.loads(command(handle, cmd="seek", ts=10**6))["symbols"]
    for s, state in symbols.items():
        kept = [i for i in range(count) if "ABC"[i % 3] == s and i + 1 not in bad]
        assert [t["ts"] for t in reversed(state["tape"])] == sorted(kept, key=lambda i: i % 500)
