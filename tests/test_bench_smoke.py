"""The benchmark command at a tiny size: the harness runs, checks its own answers and writes
every row with a figure and a ratio. No timing is judged here."""

import importlib.util
import pathlib
import re
import subprocess
import sys

import pytest

RUN = pathlib.Path(__file__).resolve().parents[1] / "bench" / "run.py"
TINY = ["--records", "3000", "--closes", "5000", "--times", "12", "--repeat", "1", "--seek-sample", "4",
        "--loop-values", "500"]

pytestmark = pytest.mark.skipif(not RUN.exists(), reason="the benchmark is not part of this checkout")


def run_bench(tmp_path, *extra):
    output = tmp_path / "RESULTS.md"
    subprocess.run([sys.executable, str(RUN), *TINY, "--output", str(output), *extra],
                   check=True, capture_output=True, text=True, timeout=300)
    return output.read_text()


def table_rows(text):
    """The cells of every benchmark row (the goals table aside)."""
    body = text.split("### Goals")[0]
    return [[cell.strip() for cell in line.strip("|").split("|")]
            for line in body.splitlines()
            if line.startswith("| ") and not line.startswith("| benchmark")]


def bench_module():
    spec = importlib.util.spec_from_file_location("bench_run", RUN)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


BENCH = bench_module() if RUN.exists() else None
SECTIONS = ["Load:", "Load on one worker", "Seek at the last time", "Opening a log file:", "Play of 12 times",
            "Report encoding", "Seek per record on one worker", "Distributed replay:", "Moving averages:",
            "compute() reading the window",
            "Indicator.update from Python", "compute() against TA-Lib", "Goals"]
FAMILY_ROWS = sum(len(members) for members in BENCH.FAMILIES.values()) if BENCH else 0


def test_every_row_has_a_figure_and_a_ratio(tmp_path):
    text = run_bench(tmp_path)
    assert re.search(r"^- CPU: .+, \d+ cores$", text, re.M)
    assert re.search(r"^- Python \d+\.\d+", text, re.M)
    for section in SECTIONS:
        assert f"### {section}" in text
    rows = table_rows(text)
    assert len(rows) >= 3 + 1 + 3 + 1 + 1 + 2 + 9 + FAMILY_ROWS + 1 + len(BENCH.TALIB_PAIRS)
    talib_missing = importlib.util.find_spec("talib") is None or importlib.util.find_spec("numpy") is None
    for what, ours, reference, figure, ratio in rows:
        if figure == "not installed":
            assert ratio == "not installed"
            continue
        assert ours and reference and figure, what
        assert re.fullmatch(r"\d+\.\d\dx", ratio), (what, ratio)
    assert ("| TA-Lib SMA | not installed |" in text) == talib_missing
    assert re.search(r"^\| load at least 3x json.loads \| \d+\.\d\dx \(values kept.*\| (yes|no) \|$", text, re.M)
    assert re.search(r"^\| peak memory of open_log at most 2x the log's size \| \d+\.\d\dx .*\| (yes|no) \|$",
                     text, re.M)


def test_missing_peers_are_rows_of_not_installed(tmp_path):
    text = run_bench(tmp_path, "--without", "orjson", "--without", "numpy", "--without", "talib",
                     "--without", "distributed")
    rows = table_rows(text)
    assert [r[2] for r in rows if r[3] == "not installed"] == (
        ["orjson.loads", "orjson.loads", "orjson.dumps", "orjson.dumps", "one TimeMachine"]
        + [f"TA-Lib {pair.function}" for pair in BENCH.TALIB_PAIRS]
        + ["TA-Lib's pattern functions"])
    assert "orjson not installed" in text
    # Without NumPy the closes come from the pure-Python walk; the families still run.
    assert sum(1 for r in rows if r[2] == "Indicator.update_bar in a Python loop") == FAMILY_ROWS


def test_a_baseline_build_is_timed_on_the_same_work(tmp_path):
    # This build as its own baseline: every row has both figures, and the answers compared equal.
    import _zentak_timemachine
    baseline = str(pathlib.Path(_zentak_timemachine.__file__).parent)
    text = run_bench(tmp_path, "--baseline", baseline, "--without", "talib")
    section = text.split("### Against the baseline build")[1].split("###")[0]
    assert [row[0] for row in table_rows(section)] == [
        "seek, 1 symbol on 1 worker", "load of the 1-symbol log on 1 worker", "play of 1,200 times over 1 symbol",
        "seek, 16 symbols on 1 worker", "resident memory of the loaded log", "seek, 10,000 symbols on 1 worker"]
    assert re.search(r"^\| play of 1,200 times over 1 symbol at least 1.8x faster than the baseline \| ", text, re.M)
