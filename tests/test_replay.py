"""The package's object API: open_log and Replay against the engine's own answers, compressed
logs and streams, and logs that cannot be read."""

import bz2
import gzip
import io
import json
import lzma
import os
import sys

import pytest

import zentak_timemachine as zt
from zentak_timemachine import LogReadError, Replay

SAMPLE_BYTES = zt.SAMPLE_LOG.read_bytes()
SPEC = {"book_depth": 2, "tape_cap": 2, "indicators": [{"name": "Sma", "params": [3]}]}


@pytest.fixture(scope="module")
def replay():
    return zt.open_log(zt.SAMPLE_LOG, SPEC)


def engine(command, spec=SPEC):
    machine = zt.TimeMachine(json.dumps(spec))
    machine.command(json.dumps({"cmd": "load", "data": SAMPLE_BYTES.decode()}))
    return machine.command(json.dumps(command))


def test_reports_are_the_engines_answers(replay):
    for ts in (999, 2710, 10**6):
        seek = engine({"cmd": "seek", "ts": ts})
        assert replay.command(json.dumps({"cmd": "seek", "ts": ts})) == seek
        assert replay.seek(ts) == replay.state_at(ts) == json.loads(seek)
    # 658 times: several chunks of the engine's play, the same reports.
    play = engine({"cmd": "play", "from": 1000, "to": 5600, "step": 7})
    assert "[" + ",".join(replay.play_json(1000, 5600, 7)) + "]" == play
    assert list(replay.play(1000, 5600, 7)) == json.loads(play)
    assert list(replay.play(10, 0, 1)) == []


def test_log_figures_come_from_the_engine(replay):
    info = replay.info()
    lines = [json.loads(line) for line in SAMPLE_BYTES.decode().splitlines()]
    assert info["records"] == len(lines) == sum(info["symbols"].values()) == sum(info["kinds"].values())
    assert replay.symbols == sorted({line["symbol"] for line in lines}) == list(info["symbols"])
    assert (replay.first_ts, replay.last_ts) == (min(l["ts"] for l in lines), max(l["ts"] for l in lines))
    assert info["kinds"]["trade"] == sum(1 for line in lines if line["feed"].get("type") == "trade")


@pytest.mark.parametrize("call, error, message", [
    (lambda r: r.play(0, 10, 0), RuntimeError, "bad spec: step must be > 0"),
    (lambda r: r.play(0, 2**63, 1), RuntimeError, 'bad spec: play requires an integer "to"'),
    (lambda r: r.seek(1.5), TypeError, None),
    (lambda r: Replay().play(0, 10, 1), RuntimeError, "data: no data loaded; call load first"),
    (lambda r: r.load(SAMPLE_BYTES), TypeError, "a log source is a path or a binary stream (such as "
     "sys.stdin.buffer), not bytes; text or bytes in memory load with TimeMachine.load"),
    (lambda r: r.load(io.StringIO("")), TypeError, None),
], ids=["step", "range", "float-time", "empty", "bytes-source", "text-stream"])
def test_arguments_are_checked_when_called(replay, call, error, message):
    with pytest.raises(error) as raised:
        call(replay)  # no next(): a play's generator is never started
    assert message is None or str(raised.value) == message


def test_to_frame_has_a_row_per_time_and_symbol():
    pandas = pytest.importorskip("pandas")
    replay = zt.open_log(io.BytesIO(b"\n".join([
        b'{"ts":1,"symbol":"B","feed":{"kind":"market","type":"trade","symbol":["B","Q"],"price":10,"quantity":1,'
        b'"aggressor":"Buy","timestamp":1}}',
        b'{"ts":2,"symbol":"A","feed":{"kind":"market","type":"book_snapshot","symbol":["A","Q"],"last_update_id":1,'
        b'"bids":[[5,1]],"asks":[[6,1],[7,1]],"timestamp":2}}',
        b'{"ts":3,"symbol":"B","feed":{"kind":"market","type":"trade","symbol":["B","Q"],"price":"12.5",'
        b'"quantity":1,"aggressor":"Sell","timestamp":3}}',
    ])), {"indicators": [["Sma", [2]], ["Ema", [1]]]})
    frame = replay.to_frame(0, 3, 1)
    nan = float("nan")
    expected = pandas.DataFrame(
        [[10.0, nan, nan, nan, 10.0, nan], [0.0, 5.0, 6.0, 1.0, nan, nan], [10.0, nan, nan, nan, 10.0, nan],
         [0.0, 5.0, 6.0, 1.0, nan, nan], [12.5, nan, nan, nan, 12.5, 11.25]],
        columns=["last", "bid", "ask", "spread", "Ema(1)", "Sma(2)"],
        index=pandas.MultiIndex.from_tuples([(1, "B"), (2, "A"), (2, "B"), (3, "A"), (3, "B")],
                                            names=["ts", "symbol"]))
    pandas.testing.assert_frame_equal(frame, expected)
    empty = replay.to_frame(5, 0, 1)
    assert len(empty) == 0 and list(empty.columns) == ["last", "bid", "ask", "spread"]


def test_to_frame_without_pandas_names_it(replay, monkeypatch):
    monkeypatch.setitem(sys.modules, "pandas", None)
    with pytest.raises(ImportError, match=r"^to_frame needs pandas, which is not installed \(pip install pandas\)$"):
        replay.to_frame(0, 10, 1)


def zstd_compress(data):
    zstandard = pytest.importorskip("zstandard")
    # Two frames, as an appending recorder writes them.
    half = len(data) // 2
    return zstandard.ZstdCompressor().compress(data[:half]) + zstandard.ZstdCompressor().compress(data[half:])


COMPRESSIONS = {
    "gz": lambda data: gzip.compress(data[:1000]) + gzip.compress(data[1000:]),  # two members
    "bz2": bz2.compress,
    "xz": lzma.compress,
    "zst": zstd_compress,
}


@pytest.mark.parametrize("suffix", COMPRESSIONS)
def test_compressed_logs_load_by_suffix_by_first_bytes_and_from_streams(suffix, tmp_path, replay):
    packed = COMPRESSIONS[suffix](SAMPLE_BYTES)
    expected = replay.seek(4000)
    named = tmp_path / f"log.jsonl.{suffix}"
    named.write_bytes(packed)
    unnamed = tmp_path / "log"
    unnamed.write_bytes(packed)
    for source in (named, str(unnamed), io.BufferedReader(io.BytesIO(packed))):
        assert zt.open_log(source, SPEC).seek(4000) == expected


def test_zstandard_missing_is_named(tmp_path, monkeypatch):
    log = tmp_path / "log.zst"
    log.write_bytes(b"\x28\xb5\x2f\xfd" + b"\x00" * 8)
    monkeypatch.setitem(sys.modules, "zstandard", None)
    with pytest.raises(LogReadError) as error:
        zt.open_log(log)
    assert str(error.value) == (f"cannot read {log}: a zstandard-compressed log needs the zstandard package "
                                "(pip install zstandard)")


def bad_inputs(tmp_path):
    """name -> (path, message after "cannot read PATH: ")."""
    whole = gzip.compress(SAMPLE_BYTES)
    cases = {
        "missing": (tmp_path / "missing.jsonl", "No such file or directory"),
        "directory": (tmp_path, "Is a directory"),
        "corrupt-gzip": (whole[:40] + b"\xff" * 64 + whole[104:], "corrupt gzip stream (Error -3 while decompressing data: "),
        "cut-gzip": (whole[:len(whole) // 2], "the gzip stream ends early (the file is cut short)"),
        "cut-xz": (lzma.compress(SAMPLE_BYTES)[:-30], "the xz stream ends early (the file is cut short)"),
        "gz-suffix-plain": (b"{}", "not a gzip stream (it starts with b'{}')"),
        "not-utf8": (SAMPLE_BYTES[:500] + b"\n  \xe9t\xe9\n", "not UTF-8 text: line 2, column 3: invalid "
                                                             "continuation byte (byte 0xe9)"),
    }
    if os.getuid() != 0:  # root reads anything
        unreadable = tmp_path / "unreadable.jsonl"
        unreadable.write_bytes(SAMPLE_BYTES)
        unreadable.chmod(0)
        cases["unreadable"] = (unreadable, "Permission denied")
    for name, (content, message) in list(cases.items()):
        if isinstance(content, bytes):
            path = tmp_path / (name + (".jsonl" if name == "not-utf8" else ".gz" if "gz" in name else ".xz"))
            path.write_bytes(content)
            cases[name] = (path, message)
    return cases


def test_logs_that_cannot_be_read_name_the_file_and_keep_the_loaded_log(tmp_path, replay):
    before = replay.seek(4000), replay.info()
    for name, (path, message) in bad_inputs(tmp_path).items():
        with pytest.raises(LogReadError) as error:
            replay.load(path)
        assert str(error.value).startswith(f"cannot read {path}: {message}"), name
        assert isinstance(error.value, OSError) and error.value.filename == str(path)
        assert (replay.seek(4000), replay.info()) == before, name
    # A log the engine refuses keeps the loaded one as well.
    with pytest.raises(RuntimeError, match="^parse: line 1: "):
        replay.load(io.BytesIO(b"{}"))
    assert (replay.seek(4000), replay.info()) == before


def test_skip_bad_lines_through_open_log(tmp_path):
    log = tmp_path / "cut.jsonl.gz"
    log.write_bytes(gzip.compress(SAMPLE_BYTES[:-40]))  # a recorder stopped mid-line
    with pytest.raises(RuntimeError, match="^parse: line 3000: EOF while parsing"):
        zt.open_log(log)
    replay = zt.open_log(log, skip_bad_lines=True)
    assert replay.load_answer["skipped"] == 1 and replay.load_answer["loaded"] == 2999
    assert replay.load_answer["bad_lines"][0]["line"] == 3000


def test_progress_reports_reading_and_loading(tmp_path):
    log = tmp_path / "big.jsonl.gz"
    log.write_bytes(gzip.compress(SAMPLE_BYTES * 12, compresslevel=1))  # about 11 MB of text
    seen = []
    zt.open_log(log, progress=lambda phase, done, total: seen.append((phase, done, total)))
    reads = [s for s in seen if s[0] == "read"]
    loads = [s for s in seen if s[0] == "load"]
    assert reads and reads[-1][1] == reads[-1][2] == log.stat().st_size
    assert loads == [("load", loads[0][1], len(SAMPLE_BYTES) * 12)] and loads[0][1] >= 8 << 20
