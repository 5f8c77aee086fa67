"""The replay partitioned by symbol on a Dask LocalCluster of 2 workers: partition files, the
distributed replay's answers against one TimeMachine on the same log (bytes, errors and all),
bad lines named by file and line, and the package without Dask."""

import gzip
import json
import logging
import os
import subprocess
import sys
import threading

import pytest
from hypothesis import HealthCheck, given, settings
from hypothesis import strategies as st

import zentak_timemachine as zt
from market_log import delta, funding, order, snapshot, ticker, trade
from zentak_timemachine.partitions import KINDS, partition_of

try:
    import distributed
except ImportError:
    if os.environ.get("CI"):
        raise
    pytest.skip("dask.distributed is not installed", allow_module_level=True)

from zentak_timemachine import cli  # noqa: E402
from zentak_timemachine.cluster import open_partitions, partition_logs  # noqa: E402

SPEC = {"book_depth": 2, "tape_cap": 2, "indicators": [["Sma", [2]], ["Ema", [3]], ["Rsi", [2]]]}
# Symbols that test the splitting of a report into entries: quotes, backslashes, braces, the
# text that follows a symbol's key, non-ASCII, control characters, the empty symbol.
ODD_SYMBOLS = ["BTCUSDT", 'a"b', "back\\slash", '":{"last":', "x}}y", "é", "日本", "", "tab\t", "Z", "A"]


@pytest.fixture(scope="module")
def client():
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, dashboard_address=None,
                                  silence_logs=logging.ERROR) as cluster, distributed.Client(cluster) as client:
        yield client


def write(path, lines, compress=False):
    data = "".join(line + "\n" for line in lines).encode()
    path.write_bytes(gzip.compress(data) if compress else data)
    return path


def local(lines, spec=SPEC, **load):
    replay = zt.Replay(spec)
    replay.machine.load("\n".join(lines), **load)
    return replay


def event(kind, ts, symbol, n):
    price = str(100 + n % 7)
    return {
        "trade": lambda: trade(ts, price, qty=f"0.{n % 9 + 1}", side="Sell" if n % 3 else "Buy", symbol=symbol),
        "snapshot": lambda: snapshot(ts, [[price, "1"], ["99", "2"]], [["101", "1.5"]], symbol=symbol),
        "delta": lambda: delta(ts, [[price, "0" if n % 4 == 0 else "3"]], [], symbol=symbol),
        "ticker": lambda: ticker(ts, price, symbol=symbol),
        "funding": lambda: funding(ts, 0.0001 * n, 100.5, symbol=symbol),
        "order": lambda: order(ts, symbol=symbol),
    }[kind]()


logs = st.lists(st.tuples(st.integers(0, 39), st.integers(0, 30), st.sampled_from(
    ["trade", "trade", "trade", "snapshot", "delta", "ticker", "funding", "order"]),
    st.sampled_from(["as written", "spaced", "array"])),
    min_size=1, max_size=150)


@settings(max_examples=20, deadline=None, suppress_health_check=[HealthCheck.function_scoped_fixture])
@given(records=logs, symbols=st.lists(st.sampled_from(ODD_SYMBOLS) | st.text(min_size=1, max_size=4),
                                      min_size=1, max_size=40, unique=True),
       partitions=st.integers(1, 6), cuts=st.lists(st.integers(0, 80), max_size=2), data=st.data())
def test_answers_are_one_machines_bytes(client, tmp_path_factory, records, symbols, partitions, cuts, data):
    lines = []
    for n, (s, ts, kind, form) in enumerate(records):
        line = event(kind, ts, symbols[s % len(symbols)], n)
        record = json.loads(line)
        lines.append({"as written": line, "spaced": json.dumps(record, ensure_ascii=False),
                      "array": json.dumps([record["ts"], record["symbol"], record["feed"]])}[form])
        if n % 5 == 4:
            lines.append("  ")
    folder = tmp_path_factory.mktemp("log")
    bounds = [0, *sorted(min(c, len(lines)) for c in cuts), len(lines)]
    sources = [write(folder / f"{k}.jsonl{'.gz' if k % 2 else ''}", lines[a:b], compress=k % 2 == 1)
               for k, (a, b) in enumerate(zip(bounds, bounds[1:]))]
    partition_logs(sources, folder / "parts", partitions, client=client)
    one = local(lines)
    with open_partitions(folder / "parts", SPEC, client=client) as replay:
        assert replay.load_answer == json.loads(one.machine.load("\n".join(lines)))
        assert replay._info_json() == one._info_json()
        first, last = one.first_ts, one.last_ts
        for ts in [first - 1, first, last, *data.draw(st.lists(st.integers(first, last), max_size=3))]:
            command = json.dumps({"cmd": "seek", "ts": ts})
            assert replay.command(command) == one.command(command)
        step = data.draw(st.integers(1, 7))
        command = json.dumps({"cmd": "play", "from": first - 1, "to": last + 1, "step": step})
        assert replay.command(command) == one.command(command)
        assert list(replay.play(first, last, step)) == list(one.play(first, last, step))


@pytest.fixture(scope="module")
def sample_parts(client, tmp_path_factory):
    folder = tmp_path_factory.mktemp("sample")
    partition_logs([zt.SAMPLE_LOG], folder, 2, client=client)
    with open_partitions(folder, SPEC, client=client) as replay:
        yield replay


@pytest.mark.parametrize("command", [
    "", "{} x", "[1]", '{"cmd": 7}', '{"cmd": "LOAD"}', '{"cmd": "seek", "ts": 10.0}', '{"cmd": "state_at"}',
    '{"cmd": "seek", "ts": 9223372036854775808}', '{"cmd": "seek", "ts": -9223372036854775808}', '{"cmd": "play"}',
    '{"cmd": "play", "from": 0, "to": 10, "step": 0}', '{"cmd": "play", "from": 10, "to": 0, "step": 1}',
    '{"cmd": "play", "from": 0, "to": 10000000, "step": 1}', '{"cmd": "version"}', '{"cmd": "state_at", "ts": 2710}',
])
def test_commands_answer_and_fail_as_one_machine(sample_parts, command):
    one = zt.open_log(zt.SAMPLE_LOG, SPEC)
    assert outcome(sample_parts, command) == outcome(one, command)


def test_a_play_is_held_to_the_answer_budget_of_the_whole(sample_parts, monkeypatch):
    one = zt.open_log(zt.SAMPLE_LOG, SPEC)
    command = json.dumps({"cmd": "play", "from": 1000, "to": 5000, "step": 500})
    whole = len(one.command(command))
    # The workers were started before: only the client reads these.
    for budget in [whole // 3, *range(whole - 12, whole + 1), "1e9"]:
        monkeypatch.setenv("ZENTAK_ANSWER_BYTES", str(budget))
        assert outcome(sample_parts, command) == outcome(one, command), budget


def outcome(replay, command):
    """The answer to a command, or the text of its error."""
    try:
        return replay.command(command)
    except RuntimeError as error:
        return f"RuntimeError: {error}"


def failure(call):
    """The type and text of the error `call()` raises. A TimeMachine must be dropped on its own
    thread: the error is not kept (as pytest.raises keeps it), since its traceback would keep
    the replays of the call alive for the collector, which may run on one of Dask's threads."""
    try:
        call()
    except Exception as error:
        return type(error), str(error)
    raise AssertionError("no error was raised")


@pytest.mark.parametrize("call, error, message", [
    (lambda r: r.play(0, 10, 0), RuntimeError, "bad spec: step must be > 0"),
    (lambda r: r.play(0, 2**63, 1), RuntimeError, 'bad spec: play requires an integer "to"'),
    (lambda r: r.seek(1.5), TypeError, None),
    (lambda r: r.command(json.dumps({"cmd": "load", "data": ""})), RuntimeError,
     "a distributed replay loads partitions: use load(directory)"),
], ids=["step", "range", "float-time", "load-command"])
def test_bad_queries_raise_at_the_call(sample_parts, call, error, message):
    kind, text = failure(lambda: call(sample_parts))
    assert kind is error and (message is None or text == message)


def test_partitions_hold_their_symbols_lines_in_order(client, tmp_path):
    lines = [trade(ts, "10", symbol=f"S{ts % 5}") for ts in range(40, 0, -1)]
    sources = [write(tmp_path / "a.jsonl", lines[:25] + ["", "\t"]), write(tmp_path / "b.jsonl.gz", lines[25:], True)]
    told = []
    manifest = partition_logs(sources, tmp_path / "parts", 3, client=client,
                              progress=lambda *figures: told.append(figures))
    assert manifest["sources"] == [str(s) for s in sources]
    size = sum(os.path.getsize(s) for s in sources)
    read = [done for phase, done, total in told if phase == "partition" and total == size]
    assert read == sorted(read) and read[-1] == size
    assert [figures for figures in told if figures[0] == "join"] == [("join", k, 3) for k in (1, 2, 3)]
    held = []
    for p, files in enumerate(manifest["files"]):
        mine = [line for line in lines if partition_of(json.loads(line)["symbol"].encode(), 3) == p]
        assert (tmp_path / "parts" / files["data"]).read_text().splitlines() == mine
        assert files["records"] == len(mine) and files["bytes"] == sum(len(line) + 1 for line in mine)
        held += files["symbols"]
    assert sorted(held) == [f"S{k}" for k in range(5)]
    # The partition of a symbol is fixed: partitions written by another release still load.
    assert [partition_of(s, 16) for s in (b"BTCUSDT", b"ETHUSDT", "日本".encode())] == [14, 4, 8]


def test_a_bad_line_is_named_by_its_file_and_line(client, tmp_path):
    good = [trade(ts, "10", symbol=s) for ts, s in enumerate("ABCABC")]
    bad = good[:2] + ["", '{"ts": 7, "symbol": "B"}', good[2], '{"ts": 8, "symbol": "C", "feed": 5}']
    sources = [write(tmp_path / "good.jsonl", good), write(tmp_path / "bad.jsonl.gz", bad, compress=True)]
    partition_logs(sources, tmp_path / "parts", 3, client=client)
    kind, alone = failure(lambda: zt.open_log(sources[1]))
    assert kind is RuntimeError and alone.startswith("parse: line 4: missing field `feed`")
    assert failure(lambda: open_partitions(tmp_path / "parts", client=client)) == (
        RuntimeError, alone.replace("line 4:", f"line 4 of {sources[1]}:"))

    with open_partitions(tmp_path / "parts", SPEC, client=client, skip_bad_lines=True) as replay:
        one = zt.Replay(SPEC)
        answer = json.loads(one.machine.load("\n".join(good + bad), skip_bad_lines=True))
        assert replay.load_answer["loaded"] == answer["loaded"]
        assert [(b["file"], b["line"]) for b in replay.load_answer["bad_lines"]] == [(str(sources[1]), 4),
                                                                                     (str(sources[1]), 6)]
        assert replay.load_answer["skipped"] == 2
        assert replay.command('{"cmd": "seek", "ts": 99}') == one.command('{"cmd": "seek", "ts": 99}')


def test_unreadable_sources_leave_the_directory_as_it_was(client, tmp_path):
    target = tmp_path / "parts"
    latin = tmp_path / "latin.jsonl.gz"
    latin.write_bytes(gzip.compress(trade(1, "1").encode() + b"\n" + b'{"ts":\xe9' + b"\n"))
    for source in [tmp_path / "missing.jsonl", latin, tmp_path]:
        alone = failure(lambda: zt.open_log(source))
        assert alone[0] is zt.LogReadError
        ok = write(tmp_path / "ok.jsonl", [trade(1, "1")])
        assert failure(lambda: partition_logs([ok, source], target, 2, client=client)) == alone
        assert not target.exists()
    target.mkdir()
    (target / "x").write_text("")
    with pytest.raises(ValueError, match="must be an empty directory"):
        partition_logs([tmp_path / "ok.jsonl"], target, 2, client=client)


def test_empty_logs_answer_as_an_empty_machine(client, tmp_path):
    partition_logs([write(tmp_path / "blank.jsonl", ["", " "])], tmp_path / "parts", 2, client=client)
    with open_partitions(tmp_path / "parts", client=client) as replay:
        empty = local([], spec=None)
        assert replay._info_json() == empty._info_json()
        for command in ['{"cmd": "seek", "ts": 1}', '{"cmd": "play", "from": 0, "to": 1, "step": 0}']:
            assert outcome(replay, command) == outcome(empty, command)


def test_each_worker_holds_only_its_partitions(client, tmp_path):
    lines = [trade(ts, "10", symbol=f"S{ts % 16}") for ts in range(400)]
    manifest = partition_logs([write(tmp_path / "log.jsonl", lines)], tmp_path / "parts", 4, client=client)
    # The default client is the one used when none is given; closing the replay keeps it.
    with open_partitions(tmp_path / "parts", SPEC) as replay:
        memory = replay.worker_memory()
        assert sorted(memory) == sorted(client.scheduler_info()["workers"])
        held = [p for worker in memory.values() for p in worker["partitions"]]
        assert sorted(held) == [p for p, f in enumerate(manifest["files"]) if f["records"]]
        assert all(worker["rss"] > 0 for worker in memory.values())
        answers = []
        thread = threading.Thread(target=lambda: answers.append(replay.seek(250)))
        thread.start()
        thread.join()
        assert answers == [local(lines).seek(250)]
    assert client.status == "running"


def test_the_info_lists_kinds_in_the_engines_order():
    lines = [event(kind, 1, "S", 1) for kind in ["order", "funding", "delta", "snapshot", "ticker", "trade"]]
    kinds = list(local(lines).info()["kinds"])
    assert kinds == [kind for kind in KINDS if kind in kinds] and len(kinds) == 6


def test_the_command_partitions_on_a_scheduler(client, tmp_path, capsys):
    source = write(tmp_path / "log.jsonl", [trade(1, "1", symbol="A"), trade(2, "1", symbol="B")])
    address = client.scheduler.address
    assert cli.main(["partition", str(source), "--into", str(tmp_path / "p"), "--partitions", "3",
                     "--scheduler", address]) == 0
    summary = json.loads(capsys.readouterr().out)
    assert (summary["partitions"], summary["records"], summary["symbols"]) == (3, 2, 2)
    assert cli.main(["partition", str(tmp_path / "none.jsonl"), "--into", str(tmp_path / "q"), "--partitions", "3",
                     "--scheduler", address]) == 2
    assert capsys.readouterr().err.endswith("none.jsonl: No such file or directory\n")
    assert cli.main(["partition", str(source), "--into", str(tmp_path / "r"), "--partitions", "3",
                     "--scheduler", "nonsense://x"]) == 2
    assert "cannot reach the Dask scheduler at nonsense://x: unknown address scheme" in capsys.readouterr().err


def test_the_package_does_not_import_dask():
    code = "import sys, zentak_timemachine; print(sorted(m for m in sys.modules if m.split('.')[0] in ('dask', 'distributed')))"
    run = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True)
    assert run.stdout.strip() == "[]"
