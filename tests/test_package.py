"""The zentak_timemachine package: its re-exports, open_log, the bundled sample log, and the
README's quick start, run as written."""

import json
import re
import shlex
import subprocess
import sys
from collections import Counter
from pathlib import Path

import pytest

import _zentak_core
import _zentak_timemachine

import zentak_timemachine as zt

README = Path(__file__).resolve().parent.parent / "README.md"


def test_reexports_are_the_modules_own_objects():
    assert zt.TimeMachine is _zentak_timemachine.TimeMachine
    assert zt.version is _zentak_timemachine.version and zt.__version__ == zt.version()
    for name in ("Indicator", "input_kind"):
        assert getattr(zt, name) is getattr(_zentak_core, name) and name in zt.__all__
    # compute, indicator_info and indicator_names wrap the module's own for numpy and pandas.
    assert {"compute", "indicator_info", "indicator_names", "IndicatorInfo"} <= set(zt.__all__)
    assert (Path(zt.__file__).parent / "py.typed").is_file()


def test_open_log_loads_the_file_into_a_machine_with_the_spec(tmp_path):
    # A lone carriage return does not end a line: the second record sits inside line 1.
    log = tmp_path / "log.jsonl"
    log.write_bytes(b'{"ts":1,"symbol":"X","feed":{"kind":"funding","rate":1,"mark_price":2}}\r'
                    b'{"ts":2}\n')
    with pytest.raises(RuntimeError) as direct:
        zt.TimeMachine("{}").command(json.dumps({"cmd": "load", "data": log.read_bytes().decode()}))
    with pytest.raises(RuntimeError) as opened:
        zt.open_log(log)
    assert str(opened.value) == str(direct.value) and str(direct.value).startswith("parse: line 1: ")

    for spec in ('{"book_depth":1,"tape_cap":1}', {"book_depth": 1, "tape_cap": 1}, [1, 1]):
        machine = zt.open_log(zt.SAMPLE_LOG, spec)
        report = json.loads(machine.command('{"cmd":"seek","ts":4000}'))
        assert all(len(s["book"]["bids"]) == 1 and len(s["tape"]) == 1 for s in report["symbols"].values())
    assert zt.open_log(zt.SAMPLE_LOG).command('{"cmd":"seek","ts":4000}') == \
        zt.open_log(zt.SAMPLE_LOG, "{}").command('{"cmd":"seek","ts":4000}')


def test_sample_log_is_small_and_holds_three_symbols_and_every_common_kind():
    assert zt.SAMPLE_LOG.stat().st_size < 1_000_000
    kinds, symbols = Counter(), Counter()
    for line in zt.SAMPLE_LOG.read_text(encoding="utf-8").splitlines():
        record = json.loads(line)
        feed = record["feed"]
        kinds[feed.get("type", feed["kind"])] += 1
        symbols[record["symbol"]] += 1
    assert len(symbols) == 3 and sum(symbols.values()) >= 2000
    assert set(kinds) >= {"trade", "ticker", "book_snapshot", "book_delta", "order_update", "balance_update",
                          "subscribed", "reconnected", "derivatives", "funding"}


def readme_blocks(language):
    return re.findall(r"```" + language + r"\n(.*?)```", README.read_text(encoding="utf-8"), re.S)


def test_readme_quick_start_command_prints_what_the_readme_shows():
    command = next(block for block in readme_blocks("sh") if "zentak-timemachine seek --sample" in block)
    args = shlex.split(command.split("&&")[-1])
    assert args[0] == "zentak-timemachine"
    shown = readme_blocks("json")[0].splitlines()
    shown = shown[:shown.index("...")]
    run = subprocess.run([sys.executable, "-m", "zentak_timemachine", *args[1:]],
                         capture_output=True, text=True)
    assert run.returncode == 0
    assert run.stdout.splitlines()[:len(shown)] == shown


@pytest.mark.parametrize("block", range(len(readme_blocks("python"))))
def test_readme_python_examples_print_what_their_comments_say(block):
    code = readme_blocks("python")[block]
    expected = [line.split("# ")[-1] for line in code.splitlines() if line.startswith("print(")]
    run = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    assert run.stdout.splitlines() == expected
