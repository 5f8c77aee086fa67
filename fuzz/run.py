"""Fuzzes the readers of hostile input: the timeline spec, commands, record lines and decimal
text, each through fuzz_driver (tests/cpp/fuzz_driver.cpp) built with the address and
undefined-behaviour sanitizers.

    python fuzz/run.py --minutes 10     # builds build/fuzz once, then splits the time over the targets

Seeds come from the log generator (bench/generate_log.py), the JSON test corpus beside the
checkout (../shared/testdata/json-test-suite, when present) and a few texts written here. A
failure leaves the input that caused it in build/fuzz/fuzz-crash-TARGET and exits with status 1.
"""

import argparse
import json
import os
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "bench"))

import generate_log  # noqa: E402

TARGETS = ["spec", "command", "record", "decimal"]
CORPUS = ROOT.parent / "shared" / "testdata" / "json-test-suite"

SPECS = ['{}', '{"book_depth":2,"tape_cap":3,"snapshot_interval":8}',
         '{"indicators":[["Sma",[14]],["MedianMa",[5]],["Kama",[10,2,30]]]}',
         '{"indicators":[{"name":"Ema","params":[3]}]}']
COMMANDS = ['{"cmd":"seek","ts":3}', '{"cmd":"state_at","ts":-1}', '{"cmd":"version"}',
            '{"cmd":"play","from":0,"to":5,"step":2}', '{"cmd":"play","from":9223372036854775800,'
            '"to":9223372036854775807,"step":5}']
DECIMALS = ["0", "-0.000", "1.5 1.50", "79228162514264337593543950335 -0.5", "1e-7", "1.005e2 25e-2",
            "7922816251426433759354395033.5 79228162514264337593543950335", "+12.", ".5", "1E28"]


def seeds(directory):
    """Writes the seed files of each target; returns {target: [paths]}."""
    lines = generate_log.generate_text(400, symbols=3, seed=7, snapshot_every=20).splitlines()
    corpus = [p.read_bytes() for p in sorted(CORPUS.glob("*.json"))] if CORPUS.is_dir() else []
    log = "\n".join(lines[:20])
    texts = {
        "spec": [s.encode() for s in SPECS] + corpus,
        "command": [c.encode() for c in COMMANDS] + [json.dumps({"cmd": "load", "data": log}).encode()] + corpus,
        "record": [line.encode() for line in lines],
        "decimal": [d.encode() for d in DECIMALS],
    }
    for line in lines[:100]:
        feed = json.loads(line)["feed"]
        texts["decimal"] += [str(v).encode() for k, v in feed.items() if k in ("price", "quantity", "last")]
    paths = {}
    for target, items in texts.items():
        paths[target] = []
        for i, item in enumerate(items):
            path = directory / f"{target}-{i}"
            path.write_bytes(item)
            paths[target].append(str(path))
    return paths


def build(directory):
    subprocess.run(["cmake", "-S", str(ROOT), "-B", str(directory), "-G", "Ninja", "-DZENTAK_SANITIZE=ON",
                    "-DZENTAK_CPP_TESTS=ON", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(directory), "-j2", "--target", "fuzz_driver"], check=True,
                   stdout=subprocess.DEVNULL)
    return directory / "cpp_tests" / "fuzz_driver"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--minutes", type=float, default=1.0, help="total time, split over the targets")
    parser.add_argument("--build", type=pathlib.Path, default=ROOT / "build" / "fuzz")
    args = parser.parse_args()
    driver = build(args.build)
    # A child process of its own: the sanitizer runtime needs no preloading; leak checks are off
    # as they need ptrace, which containers often forbid.
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0:abort_on_error=1", UBSAN_OPTIONS="print_stacktrace=1")
    seconds = args.minutes * 60 / len(TARGETS)
    with tempfile.TemporaryDirectory() as temp:
        paths = seeds(pathlib.Path(temp))
        for target in TARGETS:
            result = subprocess.run([str(driver), target, f"{seconds:.1f}", *paths[target]], cwd=args.build,
                                    env=env, stdout=subprocess.PIPE, text=True)
            print(result.stdout.strip() or f"{target}: failed", flush=True)
            if result.returncode != 0:
                print(f"fuzz {target}: status {result.returncode}; input in {args.build / ('fuzz-crash-' + target)}")
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
