"""The zentak-timemachine command: replay a log from the shell.

    zentak-timemachine seek LOG --at TS            one report
    zentak-timemachine play LOG --from A --to B --step S   one report per line
    zentak-timemachine info LOG                    symbols, kinds, first and last ts
    zentak-timemachine indicators [NAME] [--all]   the indicators that compute, or one described
    zentak-timemachine partition LOG... --into DIR --partitions P   logs split by symbol for Dask

LOG is a JSON-lines file (plain, or compressed with gzip, bzip2, xz or zstandard), `-` for
standard input, or `--sample` for the bundled log. Failures print the message on standard error
and exit with status 2.
"""

from __future__ import annotations

import argparse
import difflib
import json
import math
import os
import re
import sys
from typing import Any, Sequence, TextIO

from _zentak_core import Indicator
from _zentak_timemachine import __version__

from . import SAMPLE_LOG, read_log
from .catalogue import INPUT_KINDS, catalogue, describe, listing
from .indicators import indicator_info, indicator_names
from .replay import Replay
from .sources import LogReadError

PROG = "zentak-timemachine"

# Spec fields by position, for a spec given as a JSON array.
SPEC_FIELDS = ("book_depth", "tape_cap", "indicators", "snapshot_interval")
INDICATOR_FIELDS = ("name", "params")

# Logs at least this large show their progress while they load, on a terminal.
LARGE_LOG = 16 << 20


class UsageError(Exception):
    """A command-line input that never reaches the engine (unreadable file, bad option)."""


def main(argv: Sequence[str] | None = None) -> int:
    args = build_parser().parse_args(argv)
    try:
        args.run(args, sys.stdout)
        sys.stdout.flush()
    except (ValueError, RuntimeError, UsageError, LogReadError) as error:
        print(f"{PROG}: error: {error}", file=sys.stderr)
        return 2
    except BrokenPipeError:
        # The reader went away (`| head`); stop quietly, and keep Python from
        # complaining again when it flushes stdout at exit.
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
        return 1
    except KeyboardInterrupt:
        return 130
    return 0


def build_parser() -> argparse.ArgumentParser:
    parser = argparse.ArgumentParser(
        prog=PROG, description="Replay a recorded market-data log and see the market at any moment.")
    parser.add_argument("--version", action="version", version=f"{PROG} {__version__}")
    commands = parser.add_subparsers(dest="command", required=True, metavar="COMMAND",
                                     help="what to do (COMMAND --help tells more)")

    log = argparse.ArgumentParser(add_help=False)
    log.add_argument("log", nargs="?", metavar="LOG",
                     help="JSON-lines log file, plain or compressed (.gz, .bz2, .xz, .zst), "
                          "or - for standard input")
    log.add_argument("--sample", action="store_true", help="use the bundled sample log")
    log.add_argument("--skip-bad-lines", action="store_true",
                     help="load every line that parses and skip the others (a line cut off at the "
                          "end, say), naming the first few on standard error; without it a bad "
                          "line refuses the whole log")
    log.add_argument("--pretty", action="store_true", help="indented output")

    spec = argparse.ArgumentParser(add_help=False)
    spec.add_argument("--spec", metavar="FILE_OR_JSON",
                      help="timeline spec: JSON text, or a file holding it (default {})")
    spec.add_argument("--indicator", action="append", default=[], metavar="NAME[:P1,P2...]",
                      help="add an indicator to the spec, e.g. Sma:14; repeatable")
    spec.add_argument("--depth", type=int, metavar="N", help="book levels reported (book_depth)")
    spec.add_argument("--tape", type=int, metavar="N", help="recent trades kept (tape_cap)")

    seek = commands.add_parser("seek", parents=[log, spec], help="the report at one time")
    seek.add_argument("--at", type=int, required=True, metavar="TS",
                      help="the record time: the ts of the log's records (not the timestamp of an "
                           "event); the report holds every record with ts up to it")
    seek.set_defaults(run=run_seek)

    play = commands.add_parser("play", parents=[log, spec],
                               help="reports at from, from+step, ... to; one per line")
    play.add_argument("--from", dest="start", type=int, required=True, metavar="A",
                      help="the first record time (ts) of the series")
    play.add_argument("--to", dest="stop", type=int, required=True, metavar="B",
                      help="the last record time of the series, included when the steps reach it")
    play.add_argument("--step", type=int, required=True, metavar="S",
                      help="the distance between two times, in the unit of ts (> 0)")
    play.set_defaults(run=run_play)

    info = commands.add_parser("info", parents=[log],
                               help="symbols, record counts by kind, first and last ts")
    info.set_defaults(run=run_info)

    names = commands.add_parser("indicators", help="the indicators that compute, or one described")
    names.add_argument("name", nargs="?", metavar="NAME", help="describe this indicator")
    names.add_argument("--all", action="store_true",
                       help="every name the registry knows, with its status")
    names.add_argument("--kind", type=int, choices=sorted(INPUT_KINDS), metavar="K",
                       help="only names of this input kind: "
                            + ", ".join(f"{k} {text}" for k, text in INPUT_KINDS.items()))
    names.add_argument("--catalogue", action="store_true",
                       help="the indicator catalogue as Markdown (docs/indicators.md)")
    names.set_defaults(run=run_indicators)

    split = commands.add_parser("partition", help="split logs by symbol into partition files for a Dask cluster")
    split.add_argument("logs", nargs="+", metavar="LOG",
                       help="JSON-lines log files, plain or compressed, in time order: within a symbol, "
                            "the lines of each file follow those of the files before it")
    split.add_argument("--into", required=True, metavar="DIR",
                       help="the directory of the partitions, empty or new, on a path the workers share")
    split.add_argument("--partitions", type=int, required=True, metavar="P",
                       help="the number of partition files (a few per worker)")
    split.add_argument("--scheduler", metavar="ADDRESS",
                       help="the Dask scheduler to run on, e.g. tcp://10.0.0.5:8786 (default: a local "
                            "cluster for this run)")
    split.set_defaults(run=run_partition)
    return parser


def run_seek(args: argparse.Namespace, out: TextIO) -> None:
    replay = loaded_replay(args, needs_records=True)
    write_report(out, replay.command(json.dumps({"cmd": "seek", "ts": args.at})), args.pretty)


def run_play(args: argparse.Namespace, out: TextIO) -> None:
    # A step the engine refuses is named before an empty log is.
    replay = loaded_replay(args, needs_records=args.step > 0)
    start, stop, step = args.start, args.stop, args.step
    progress = Progress() if sys.stderr.isatty() else None
    reports = replay.play_json(start, stop, step, progress=progress)  # the engine checks the arguments
    last = replay.last_ts
    if last is not None and stop - last > step:
        warn(f"--to {stop} lies past the last record time {last} by more than one step; "
             f"every report after {last} shows the same final state")
    try:
        for report in reports:
            write_report(out, report, args.pretty)
    finally:
        if progress:
            progress.clear()


class Progress:
    """A one-line progress bar on standard error, redrawn in place; called as a progress
    function (phase, done, total). A load's bar shows only for a large log, a play's only
    for a long series."""

    WIDTH = 30
    UNITS = {"read": "MB read", "load": "MB loaded", "partition": "MB split"}
    COUNTS = {"play": "times", "join": "partitions"}

    def __init__(self) -> None:
        self.shown = False

    def __call__(self, phase: str, done: int, total: int) -> None:
        if phase in self.COUNTS:
            if phase == "play" and total <= 32:
                return
            figures = f"{done}/{total} {self.COUNTS[phase]}"
        else:
            if max(done, total) < LARGE_LOG:
                return
            figures = f"{done / 1e6:.0f}/{total / 1e6:.0f} {self.UNITS[phase]}" if total else \
                f"{done / 1e6:.0f} {self.UNITS[phase]}"
        filled = self.WIDTH * done // total if total else 0
        bar = "#" * filled + "-" * (self.WIDTH - filled)
        percent = f"{100 * done // total:3d}%" if total else "    "
        sys.stderr.write(f"\r\x1b[K{phase} [{bar}] {percent}  {figures}")
        sys.stderr.flush()
        self.shown = True

    def clear(self) -> None:
        if self.shown:
            sys.stderr.write("\r\x1b[K")
            sys.stderr.flush()
            self.shown = False


def run_info(args: argparse.Namespace, out: TextIO) -> None:
    info = loaded_replay(args, needs_records=False).info()
    write_report(out, json.dumps(info, ensure_ascii=False, separators=(",", ":")), args.pretty)


def run_partition(args: argparse.Namespace, out: TextIO) -> None:
    try:
        import distributed

        from .cluster import partition_logs
    except ImportError:
        raise UsageError("partition needs Dask: pip install 'zentak-timemachine[dask]'") from None
    client = None
    if args.scheduler is not None:
        try:
            client = distributed.Client(args.scheduler)
        except (OSError, ValueError) as error:  # unreachable, or not an address
            raise UsageError(f"cannot reach the Dask scheduler at {args.scheduler}: {error}") from None
    progress = Progress() if sys.stderr.isatty() else None
    try:
        manifest = partition_logs(args.logs, args.into, args.partitions, client=client, progress=progress)
    finally:
        if progress:
            progress.clear()
        if client is not None:
            client.close()
    files = manifest["files"]
    summary = {"directory": args.into, "partitions": len(files), "records": sum(f["records"] for f in files),
               "symbols": sum(len(f["symbols"]) for f in files), "bytes": sum(f["bytes"] for f in files)}
    write_report(out, json.dumps(summary, ensure_ascii=False, separators=(",", ":")), False)


def run_indicators(args: argparse.Namespace, out: TextIO) -> None:
    if args.catalogue:
        out.write(catalogue())
    elif args.name is not None:
        try:
            out.write(describe(indicator_info(args.name)))
        except ValueError:
            raise UsageError(f"unknown indicator: {args.name}{suggestion(args.name, indicator_names())}") from None
    else:
        out.write(listing(every=args.all, kind=args.kind))


def suggestion(name: str, known: Sequence[str]) -> str:
    """" (did you mean 'X'?)" for the nearest known name (case aside first), or nothing."""
    by_lower = {k.lower(): k for k in known}
    near = difflib.get_close_matches(name.lower(), list(by_lower), n=1)
    match = by_lower.get(name.lower()) or (by_lower[near[0]] if near else None)
    return f" (did you mean '{match}'?)" if match else ""


def warn(message: str) -> None:
    print(f"{PROG}: warning: {message}", file=sys.stderr)


def check_spec(text: str) -> None:
    """Checks the spec's indicators through the library before anything is loaded, so a refused
    one is named with the library's own reason; warns of keys and parameters the engine
    ignores. A spec that does not parse is left to the engine and its message."""
    try:
        spec = json.loads(text)
    except ValueError:
        return
    if isinstance(spec, list):
        spec = dict(zip(SPEC_FIELDS, spec))
    if not isinstance(spec, dict):
        return
    for key in spec:
        if key not in SPEC_FIELDS:
            warn(f"spec key '{key}' is not one the engine knows{suggestion(key, SPEC_FIELDS)}; it is ignored")
    entries = spec.get("indicators")
    for entry in entries if isinstance(entries, list) else []:
        if isinstance(entry, list):
            entry = dict(zip(INDICATOR_FIELDS, entry))
        if isinstance(entry, dict):
            check_indicator(entry)


def check_indicator(entry: dict[str, Any]) -> None:
    name, params = entry.get("name"), entry.get("params", [])
    if not isinstance(name, str) or not isinstance(params, list):
        return  # the engine's own message says what is wrong with the entry
    for key in entry:
        if key not in INDICATOR_FIELDS:
            warn(f"indicator key '{key}' of {name} is not one the engine knows"
                 f"{suggestion(key, INDICATOR_FIELDS)}; it is ignored")
    try:
        Indicator(name, params)
    except ValueError as error:
        message = str(error)
        if message == f"unknown indicator: {name}":
            try:
                message = f"{name}: {indicator_info(name).status}"
            except ValueError:
                message += suggestion(name, indicator_names())
        raise UsageError(message) from None
    except TypeError:
        return  # a parameter that is not a number: the engine's parse message names it
    info = indicator_info(name)
    taken = len(info.parameters)
    if len(params) > taken:
        names = ", ".join(p.name or f"#{i}" for i, p in enumerate(info.parameters)) or "none"
        warn(f"{name} takes {taken} parameter{'s' if taken != 1 else ''} ({names}); "
             f"the other {len(params) - taken} {'are' if len(params) - taken > 1 else 'is'} ignored")


def loaded_replay(args: argparse.Namespace, needs_records: bool) -> Replay:
    """A Replay of the spec with the log loaded; the spec is checked before the log is read.
    Skipped lines are named on standard error; `needs_records` refuses a log without any."""
    if args.sample == (args.log is not None):
        raise UsageError("give one log: a file, - for standard input, or --sample")
    spec = spec_json(args) if hasattr(args, "spec") else "{}"
    check_spec(spec)
    replay = Replay(spec)
    source = SAMPLE_LOG if args.sample else sys.stdin.buffer if args.log == "-" else args.log
    name = "the sample log" if args.sample else "standard input" if args.log == "-" else args.log
    progress = Progress() if sys.stderr.isatty() else None
    try:
        answer = replay.load(source, skip_bad_lines=args.skip_bad_lines, progress=progress)
    finally:
        if progress:
            progress.clear()
    if answer.get("skipped"):
        shown = answer["bad_lines"]
        more = answer["skipped"] - len(shown)
        warn(f"{name}: skipped {answer['skipped']} bad line{'s' if answer['skipped'] > 1 else ''}"
             + "".join(f"\n  line {bad['line']}: {bad['error']}" for bad in shown)
             + (f"\n  and {more} more" if more else ""))
    if needs_records and answer["loaded"] == 0:
        raise UsageError(f"{name} holds no records")
    return replay


def spec_json(args: argparse.Namespace) -> str:
    """The spec text for the engine: --spec as given, with --depth, --tape and --indicator
    laid over it. A spec that cannot be combined goes to the engine unchanged, so the
    engine's own message says what is wrong with it."""
    text = "{}" if args.spec is None else spec_text(args.spec)
    if args.depth is None and args.tape is None and not args.indicator:
        return text
    added = [parse_indicator(option) for option in args.indicator]
    try:
        spec = json.loads(text, object_pairs_hook=refuse_duplicates)
    except ValueError:
        return text
    if isinstance(spec, list) and len(spec) <= len(SPEC_FIELDS):
        spec = dict(zip(SPEC_FIELDS, spec))
    if not isinstance(spec, dict) or not isinstance(spec.get("indicators", []), list):
        return text
    if args.depth is not None:
        spec["book_depth"] = args.depth
    if args.tape is not None:
        spec["tape_cap"] = args.tape
    if added:
        spec["indicators"] = spec.get("indicators", []) + added
    return json.dumps(spec, ensure_ascii=False)


def spec_text(value: str) -> str:
    if value.lstrip().startswith(("{", "[")):
        return value
    try:
        return read_log(value)
    except OSError as error:
        raise UsageError(f"cannot read spec file {value}: {error.strerror}") from None


def refuse_duplicates(pairs: list[tuple[str, Any]]) -> dict[str, Any]:
    keys = [key for key, _ in pairs]
    if len(set(keys)) != len(keys):
        raise ValueError("duplicate key")
    return dict(pairs)


def parse_indicator(option: str) -> dict[str, Any]:
    """`Sma:14` or `BollingerBands:20,2.5` as a spec entry."""
    name, _, params = option.partition(":")
    values = []
    for text in params.split(",") if params else []:
        try:
            value = json.loads(text)
        except ValueError:
            value = None
        if isinstance(value, bool) or not isinstance(value, (int, float)) or not math.isfinite(value):
            raise UsageError(f"--indicator {option}: parameter {text!r} is not a number")
        values.append(value)
    return {"name": name, "params": values}


TOKEN = re.compile(r'"(?:[^"\\]|\\.)*"|[{}\[\],:]|[^{}\[\],:"]+')


def pretty(text: str, indent: str = "  ") -> str:
    """Compact JSON text laid out for reading: one member per line, except that an object or
    array holding no other object or array stays on one line. Tokens are copied as they are,
    so every number keeps the exact digits the engine wrote."""
    tokens = TOKEN.findall(text)
    # For each opening bracket: whether it holds no other bracket (written on one line).
    flat: dict[int, bool] = {}
    open_at: list[int] = []
    for i, token in enumerate(tokens):
        if token in ("{", "["):
            if open_at:
                flat[open_at[-1]] = False
            open_at.append(i)
            flat[i] = True
        elif token in ("}", "]"):
            open_at.pop()
    out: list[str] = []
    depth = 0
    inline = 0  # > 0 while inside a one-line container
    for i, token in enumerate(tokens):
        if token in ("{", "["):
            out.append(token)
            if inline or flat[i]:
                inline += 1
            else:
                depth += 1
                out.append("\n" + indent * depth)
        elif token in ("}", "]"):
            if inline:
                inline -= 1
            else:
                depth -= 1
                out.append("\n" + indent * depth)
            out.append(token)
        elif token == ",":
            out.append(", " if inline else ",\n" + indent * depth)
        elif token == ":":
            out.append(": ")
        else:
            out.append(token)
    return "".join(out)


def write_report(out: TextIO, text: str, indented: bool) -> None:
    out.write(pretty(text) if indented else text)
    out.write("\n")
