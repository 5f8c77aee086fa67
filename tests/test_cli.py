"""The zentak-timemachine command, run as a user runs it: in a subprocess, on the bundled
sample log, its output checked against the module's own answers."""

import json
import os
import re
import subprocess
import sys
from pathlib import Path

import pytest

import zentak_timemachine as zt

SAMPLE = str(zt.SAMPLE_LOG)


def cli(*args, stdin=None, stderr=subprocess.PIPE):
    return subprocess.run([sys.executable, "-m", "zentak_timemachine", *args], input=stdin,
                          stdout=subprocess.PIPE, stderr=stderr, text=True, encoding="utf-8")


def module_answer(spec, command, log=SAMPLE):
    """(status, stdout, stderr) that the command-line tool must give for `command` on a
    TimeMachine with `spec` and `log` loaded, from the module itself."""
    try:
        machine = zt.open_log(log, spec)
        return 0, machine.command(json.dumps(command)), ""
    except (ValueError, RuntimeError) as error:
        return 2, "", f"zentak-timemachine: error: {error}\n"


def outcome(run):
    return run.returncode, run.stdout, run.stderr


WARNING = "zentak-timemachine: warning: "


@pytest.mark.parametrize("args, spec, warnings", [
    ([], {}, ""),
    (["--depth", "3", "--tape", "2"], {"book_depth": 3, "tape_cap": 2}, ""),
    (["--spec", '{"tape_cap": 5, "other": 1}', "--depth", "2"], {"tape_cap": 5, "other": 1, "book_depth": 2},
     WARNING + "spec key 'other' is not one the engine knows; it is ignored\n"),
    (["--spec", "[5]", "--tape", "3"], {"book_depth": 5, "tape_cap": 3}, ""),
    (["--indicator", "Sma:3", "--indicator", "MacdIndicator:3,5,2,7"],
     {"indicators": [{"name": "Sma", "params": [3]}, {"name": "MacdIndicator", "params": [3, 5, 2, 7]}]},
     WARNING + "MacdIndicator takes 3 parameters (fast, slow, signal); the other 1 is ignored\n"),
    (["--spec", '{"indicators": [["Ema", [4]]], "tape_cp": 3}', "--indicator", "Cmo:9"],
     {"indicators": [["Ema", [4]], {"name": "Cmo", "params": [9]}], "tape_cp": 3},
     WARNING + "spec key 'tape_cp' is not one the engine knows (did you mean 'tape_cap'?); it is ignored\n"),
    (["--spec", '{"book_depth": 0}'], {"book_depth": 0}, ""),
], ids=["defaults", "shortcuts", "spec-json-and-shortcut", "array-spec", "indicators", "spec-and-indicator",
        "refused-spec"])
def test_seek_answers_as_the_module_does(args, spec, warnings):
    for at in (999, 2710, 10**6):
        status, out, err = module_answer(spec, {"cmd": "seek", "ts": at})
        got = outcome(cli("seek", SAMPLE, "--at", str(at), *args))
        assert got == (status, out + "\n" if status == 0 else out, warnings + err)


def test_seek_reads_the_log_from_a_file_stdin_or_the_sample_and_the_spec_from_a_file(tmp_path):
    spec = tmp_path / "spec.json"
    spec.write_text('{"book_depth": 2}')
    expected = module_answer({"book_depth": 2}, {"cmd": "seek", "ts": 3000})[1] + "\n"
    with open(SAMPLE, encoding="utf-8") as f:
        log = f.read()
    assert cli("seek", "--sample", "--at", "3000", "--spec", str(spec)).stdout == expected
    assert cli("seek", "-", "--at", "3000", "--depth", "2", stdin=log).stdout == expected


def test_pretty_output_keeps_every_token_of_the_compact_answer():
    compact = cli("seek", "--sample", "--at", "4000", "--depth", "3").stdout
    pretty = cli("seek", "--sample", "--at", "4000", "--depth", "3", "--pretty").stdout
    assert pretty.count("\n") > 20
    # No blank sits inside a string of this answer, so dropping all blanks gives the compact text.
    assert re.sub(r"\s", "", pretty) == compact.strip()


def test_play_prints_the_modules_reports_one_per_line():
    # 658 times: the tool asks for them in several chunks.
    expected = module_answer({"tape_cap": 4}, {"cmd": "play", "from": 1000, "to": 5600, "step": 7})[1]
    run = cli("play", "--sample", "--from", "1000", "--to", "5600", "--step", "7", "--tape", "4")
    lines = run.stdout.splitlines()
    assert run.returncode == 0 and len(lines) == 658
    assert "[" + ",".join(lines) + "]" == expected


def on_a_terminal(*args):
    """The run, with standard error on a terminal, and what that terminal showed."""
    controller, terminal = os.openpty()
    try:
        run = cli(*args, stderr=terminal)
    finally:
        os.close(terminal)
    shown = b""
    try:
        while chunk := os.read(controller, 65536):
            shown += chunk
    except OSError:  # the terminal side is closed and drained
        pass
    os.close(controller)
    return run, shown


def test_play_shows_progress_on_a_terminal_without_changing_the_output():
    args = ("play", "--sample", "--from", "1000", "--to", "5600", "--step", "3")
    plain = cli(*args).stdout
    run, shown = on_a_terminal(*args)
    assert run.returncode == 0 and run.stdout == plain
    assert b"play [" in shown and b"1534/1534 times" in shown


# A name the registry lists but does not build yet, while there is one.
NOT_BUILT = next((name for name in zt.indicator_names() if zt.indicator_info(name).status == "not built yet"),
                 None)


@pytest.mark.parametrize("args, stdin, message", [
    (["play", "--sample", "--from", "0", "--to", "10", "--step", "0"], None, "bad spec: step must be > 0"),
    (["play", "--sample", "--from", "0", "--to", str(2**63), "--step", "1"], None,
     'bad spec: play requires an integer "to"'),
    (["seek", "-", "--at", "5"], "\n\n", "standard input holds no records"),
    (["play", "-", "--from", "9", "--to", "0", "--step", "1"], "", "standard input holds no records"),
    (["seek", "-", "--at", "5"],
     '{"ts":1,"symbol":"X","feed":{"kind":"funding","rate":1,"mark_price":2}}\n\n{"ts":2}\n',
     "parse: line 3: missing field `symbol` at line 1 column 8"),
    (["info", "-"], "[1]",
     "parse: line 1: invalid length 1, expected struct Record with 3 elements at line 1 column 3"),
    (["seek", "--sample", "--at", "5", "--spec", "{} x"], None,
     "parse: trailing characters at line 1 column 4"),
    (["seek", "--sample", "--at", "5", "--indicator", "Sma:x"], None,
     "--indicator Sma:x: parameter 'x' is not a number"),
    (["seek", "--at", "5"], None, "give one log: a file, - for standard input, or --sample"),
    # Indicators are checked by the library before the log is read, with its own reasons.
    (["seek", "--sample", "--at", "5", "--indicator", "Sma:0"], None,
     "Sma: parameter #0 must be a positive integer, got 0"),
    (["seek", "--sample", "--at", "5", "--indicator", "Smaa:3"], None,
     "unknown indicator: Smaa (did you mean 'Sma'?)"),
    pytest.param(["seek", "--sample", "--at", "5", "--spec", f'{{"indicators": [["{NOT_BUILT}", []]]}}'], None,
                 f"{NOT_BUILT}: not built yet",
                 marks=pytest.mark.skipif(NOT_BUILT is None, reason="every indicator is built")),
    (["seek", "--sample", "--at", "5", "--indicator", "Vpin:1,5"], None,
     "Vpin: needs the trades of each bar, an input this library does not provide yet"),
    (["indicators", "sma"], None, "unknown indicator: sma (did you mean 'Sma'?)"),
], ids=["step", "time-range", "blank-log", "empty-log-play", "bad-line", "info-bad-line", "spec-json",
        "indicator-option", "no-log", "indicator-params", "indicator-name", "indicator-not-built",
        "indicator-input", "describe-unknown"])
def test_errors_exit_2_with_the_message_and_nothing_on_stdout(args, stdin, message):
    run = cli(*args, stdin=stdin)
    assert outcome(run) == (2, "", f"zentak-timemachine: error: {message}\n")


def test_play_without_times_prints_nothing():
    assert outcome(cli("play", "--sample", "--from", "10", "--to", "0", "--step", "1")) == (0, "", "")


def test_info_counts_symbols_and_kinds_in_both_record_forms():
    log = "\r\n".join([
        '{"ts":30,"symbol":"B","feed":{"kind":"funding","rate":0.1,"mark_price":5}}',
        '[10,"A",{"type":"trade","kind":"market","symbol":["X","Y"],"price":"1.5","quantity":2,'
        '"aggressor":"Buy","timestamp":1}]',
        "   ",
        '[20,"A",["funding",0.2,6]]',
        '{"feed":{"kind":"market","type":"derivatives","MarkIndex":{"symbol":["X","Y"],"mark_price":1,'
        '"index_price":1,"timestamp":3}},"symbol":"B","ts":25}',
        '[5,"A",["market","disconnected"]]',
        '{"ts":40,"symbol":"A","feed":{"kind":"market","type":"trade","symbol":{"base":"X","quote":"Y"},'
        '"price":1,"quantity":1,"aggressor":"Sell","timestamp":2}}',
    ]) + "\r\n"
    run = cli("info", "-", stdin=log)
    assert run.returncode == 0
    assert json.loads(run.stdout) == {
        "records": 6, "first_ts": 5, "last_ts": 40, "symbols": {"A": 4, "B": 2},
        "kinds": {"trade": 2, "disconnected": 1, "derivatives.MarkIndex": 1, "funding": 2},
    }
    assert json.loads(cli("info", "-", stdin="").stdout) == {
        "records": 0, "first_ts": None, "last_ts": None, "symbols": {}, "kinds": {}}


def test_indicators_lists_what_computes_and_describes_one():
    listed = cli("indicators").stdout.splitlines()
    assert listed[0].split() == ["NAME", "PARAMETERS", "OUTPUTS", "FAMILY"]
    names = [line.split()[0] for line in listed[1:]]
    assert names == zt.indicator_names(computing=True) and "MacdIndicator" in names and "Vpin" not in names
    macd = next(line for line in listed if line.startswith("MacdIndicator "))
    assert "fast, slow, signal" in macd and "macd, signal, histogram" in macd

    everything = cli("indicators", "--all").stdout.splitlines()
    assert [line.split()[0] for line in everything[1:]] == zt.indicator_names()
    assert "needs an input this library does not provide yet" in next(l for l in everything if l.startswith("Vpin "))
    kind4 = [line.split()[0] for line in cli("indicators", "--all", "--kind", "4").stdout.splitlines()[1:]]
    assert kind4 == [n for n in zt.indicator_names() if zt.input_kind(n) == 4] and kind4

    assert cli("indicators", "Macd").stdout == (
        "Macd: an alias of MacdIndicator\n"
        "  family      momentum oscillators\n"
        "  reads       close\n"
        "  input kind  0 (single series)\n"
        "  status      computes\n"
        "  parameters  #0 fast (int), #1 slow (int), #2 signal (int)\n"
        "  outputs     macd, signal, histogram\n")
    assert cli("indicators", "MacdIndicator").stdout.startswith("MacdIndicator (also Macd)\n")


def test_the_catalogue_in_the_repository_is_the_registry_s():
    docs = Path(__file__).resolve().parents[1] / "docs" / "indicators.md"
    assert docs.read_text(encoding="utf-8") == cli("indicators", "--catalogue").stdout, (
        "docs/indicators.md is out of date: run  zentak-timemachine indicators --catalogue > docs/indicators.md")


def test_version_and_a_help_text_for_every_option():
    run = cli("--version")
    assert (run.returncode, run.stdout) == (0, f"zentak-timemachine {zt.__version__}\n")
    from zentak_timemachine.cli import build_parser
    parser = build_parser()
    commands = next(a for a in parser._actions if a.dest == "command").choices
    for name, sub in [("", parser), *commands.items()]:
        for action in sub._actions:
            assert action.help, (name, action.dest)
    assert "not the timestamp of an event" in " ".join(commands["seek"].format_help().split())


def test_compressed_logs_and_bad_files(tmp_path):
    import gzip
    packed = tmp_path / "log.jsonl.gz"
    packed.write_bytes(gzip.compress(Path(SAMPLE).read_bytes()))
    expected = cli("seek", SAMPLE, "--at", "3000")
    assert outcome(cli("seek", str(packed), "--at", "3000")) == outcome(expected)
    from_stdin = subprocess.run([sys.executable, "-m", "zentak_timemachine", "seek", "-", "--at", "3000"],
                                input=packed.read_bytes(), capture_output=True)
    assert (from_stdin.returncode, from_stdin.stdout.decode()) == (0, expected.stdout)

    (tmp_path / "latin1.jsonl").write_bytes(b"\n\xe9\n")
    (tmp_path / "cut.gz").write_bytes(packed.read_bytes()[:5000])
    for name, message in [("missing.jsonl", "No such file or directory"), (".", "Is a directory"),
                          ("latin1.jsonl", "not UTF-8 text: line 2, column 1: invalid continuation byte (byte 0xe9)"),
                          ("cut.gz", "the gzip stream ends early (the file is cut short)")]:
        path = str(tmp_path / name)
        assert outcome(cli("info", path)) == (2, "", f"zentak-timemachine: error: cannot read {path}: {message}\n")


def test_skip_bad_lines_loads_the_rest_and_names_the_skipped_lines():
    lines = Path(SAMPLE).read_text().splitlines()
    text = "\n".join(lines[:10] + ["{}"] + lines[10:-1] + [lines[-1][:-5]])
    refused = cli("seek", "-", "--at", "3000", stdin=text)
    assert outcome(refused) == (2, "", "zentak-timemachine: error: parse: line 11: missing field `ts` at line 1 column 2\n")
    run = cli("seek", "-", "--at", "3000", "--skip-bad-lines", stdin=text)
    good = cli("seek", "-", "--at", "3000", stdin="\n".join(lines[:-1]))
    assert (run.returncode, run.stdout) == (0, good.stdout)
    assert run.stderr == (
        "zentak-timemachine: warning: standard input: skipped 2 bad lines\n"
        "  line 11: missing field `ts` at line 1 column 2\n"
        f"  line 3001: EOF while parsing an object at line 1 column {len(lines[-1]) - 5}\n")


def test_play_past_the_last_record_warns_that_reports_repeat():
    last = zt.open_log(SAMPLE).last_ts
    assert cli("play", "--sample", "--from", str(last), "--to", str(last + 10), "--step", "10").stderr == ""
    run = cli("play", "--sample", "--from", str(last), "--to", str(last + 11), "--step", "10")
    assert run.returncode == 0 and len(run.stdout.splitlines()) == 2
    assert run.stderr == (f"zentak-timemachine: warning: --to {last + 11} lies past the last record time {last} by "
                          f"more than one step; every report after {last} shows the same final state\n")


def test_a_large_log_shows_its_load_progress_on_a_terminal(tmp_path):
    big = tmp_path / "big.jsonl"
    big.write_bytes(Path(SAMPLE).read_bytes() * 30)  # about 21 MB
    run, shown = on_a_terminal("info", str(big))
    assert run.returncode == 0 and json.loads(run.stdout)["records"] == 90000
    assert b"load [" in shown and b"MB loaded" in shown
