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


def test_play_shows_progress_on_a_terminal_without_changing_the_output():
    args = ("play", "--sample", "--from", "1000", "--to", "5600", "--step", "3")
    plain = cli(*args).stdout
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
    assert run.returncode == 0 and run.stdout == plain
    assert b"play [" in shown and b"1534/1534 times" in shown


@pytest.mark.parametrize("args, stdin, message", [
    (["play", "--sample", "--from", "0", "--to", "10", "--step", "0"], None, "bad spec: step must be > 0"),
    (["play", "--sample", "--from", "0", "--to", str(2**63), "--step", "1"], None,
     'bad spec: play requires an integer "to"'),
    (["seek", "-", "--at", "5"], "\n\n", "data: no data loaded; call load first"),
    (["play", "-", "--from", "9", "--to", "0", "--step", "1"], "", "data: no data loaded; call load first"),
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
    (["seek", "--sample", "--at", "5", "--spec", '{"indicators": [["HeadAndShoulders", []]]}'], None,
     "HeadAndShoulders: not built yet"),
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
