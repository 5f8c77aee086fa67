"""The zentak-timemachine command, run as a user runs it: in a subprocess, on the bundled
sample log, its output checked against the module's own answers."""

import json
import os
import re
import subprocess
import sys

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


@pytest.mark.parametrize("args, spec", [
    ([], {}),
    (["--depth", "3", "--tape", "2"], {"book_depth": 3, "tape_cap": 2}),
    (["--spec", '{"tape_cap": 5, "other": 1}', "--depth", "2"], {"tape_cap": 5, "other": 1, "book_depth": 2}),
    (["--spec", "[5]", "--tape", "3"], {"book_depth": 5, "tape_cap": 3}),
    (["--indicator", "Sma:3", "--indicator", "BollingerBands:20,2.5"],
     {"indicators": [{"name": "Sma", "params": [3]}, {"name": "BollingerBands", "params": [20, 2.5]}]}),
    (["--spec", '{"indicators": [["Ema", [4]]]}', "--indicator", "Cmo:9"],
     {"indicators": [["Ema", [4]], {"name": "Cmo", "params": [9]}]}),
    (["--indicator", "Nope:1"], {"indicators": [{"name": "Nope", "params": [1]}]}),
    (["--spec", '{"book_depth": 0}'], {"book_depth": 0}),
], ids=["defaults", "shortcuts", "spec-json-and-shortcut", "array-spec", "indicators", "spec-and-indicator",
        "unknown-indicator", "refused-spec"])
def test_seek_answers_as_the_module_does(args, spec):
    for at in (999, 2710, 10**6):
        expected = module_answer(spec, {"cmd": "seek", "ts": at})
        status, out, err = outcome(cli("seek", SAMPLE, "--at", str(at), *args))
        assert (status, out.rstrip("\n") if status == 0 else out, err) == expected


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
], ids=["step", "time-range", "blank-log", "empty-log-play", "bad-line", "info-bad-line", "spec-json",
        "indicator-option", "no-log"])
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


def test_indicators_lists_names_with_their_kinds():
    everything = cli("indicators").stdout.splitlines()
    assert [line.split()[0] for line in everything] == zt.indicator_names()
    for line in everything:
        name, kind = line.split()[:2]
        expected = zt.input_kind(name)
        assert kind == ("-" if expected is None else str(expected))
    kind4 = [line.split()[0] for line in cli("indicators", "--kind", "4").stdout.splitlines()]
    assert kind4 == [n for n in zt.indicator_names() if zt.input_kind(n) == 4] and kind4
