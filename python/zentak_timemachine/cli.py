"""The zentak-timemachine command: replay a log from the shell.

    zentak-timemachine seek LOG --at TS            one report
    zentak-timemachine play LOG --from A --to B --step S   one report per line
    zentak-timemachine info LOG                    symbols, kinds, first and last ts
    zentak-timemachine indicators [NAME] [--all]   the indicators that compute, or one described

LOG is a JSON-lines file, `-` for standard input, or `--sample` for the bundled log.
Failures print the message on standard error and exit with status 2.
"""

from __future__ import annotations

import argparse
import difflib
import json
import math
import os
import re
import sys
from collections import Counter
from typing import Any, Iterator, Sequence, TextIO

from _zentak_core import Indicator
from _zentak_timemachine import TimeMachine

from . import SAMPLE_LOG, read_log
from .catalogue import INPUT_KINDS, catalogue, describe, listing
from .indicators import indicator_info, indicator_names

PROG = "zentak-timemachine"

# Spec fields by position, for a spec given as a JSON array.
SPEC_FIELDS = ("book_depth", "tape_cap", "indicators", "snapshot_interval")
INDICATOR_FIELDS = ("name", "params")

# Event kinds in the order `info` lists them; a derivatives event is counted under its record.
EVENT_KINDS = ("trade", "ticker", "book_snapshot", "book_delta", "order_update", "balance_update",
               "subscribed", "disconnected", "reconnected", "derivatives.Funding",
               "derivatives.OpenInterest", "derivatives.Liquidation", "derivatives.LongShortRatio",
               "derivatives.MarkIndex", "funding")

# The white space the engine trims from both ends of a log line.
LINE_BLANKS = ("\t\n\v\f\r \x85\xa0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008"
               "\u2009\u200a\u2028\u2029\u202f\u205f\u3000")

INT64_MIN, INT64_MAX = -(2**63), 2**63 - 1

# A play asks for its times in chunks: the first this many, then each chunk twice the last while
# its text stays within the byte budget. Each chunk folds the log up to its last time again, and
# doubling keeps the sum of those folds near two folds of the whole log.
FIRST_CHUNK = 32
CHUNK_BYTES = 64 << 20


class UsageError(Exception):
    """A command-line input that never reaches the engine (unreadable file, bad option)."""


def main(argv: Sequence[str] | None = None) -> int:
    args = build_parser().parse_args(argv)
    try:
        args.run(args, sys.stdout)
        sys.stdout.flush()
    except (ValueError, RuntimeError, UsageError) as error:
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
    commands = parser.add_subparsers(dest="command", required=True, metavar="COMMAND")

    log = argparse.ArgumentParser(add_help=False)
    log.add_argument("log", nargs="?", metavar="LOG", help="JSON-lines log file, or - for standard input")
    log.add_argument("--sample", action="store_true", help="use the bundled sample log")
    log.add_argument("--pretty", action="store_true", help="indented output")

    spec = argparse.ArgumentParser(add_help=False)
    spec.add_argument("--spec", metavar="FILE_OR_JSON",
                      help="timeline spec: JSON text, or a file holding it (default {})")
    spec.add_argument("--indicator", action="append", default=[], metavar="NAME[:P1,P2...]",
                      help="add an indicator to the spec, e.g. Sma:14; repeatable")
    spec.add_argument("--depth", type=int, metavar="N", help="book levels reported (book_depth)")
    spec.add_argument("--tape", type=int, metavar="N", help="recent trades kept (tape_cap)")

    seek = commands.add_parser("seek", parents=[log, spec], help="the report at one time")
    seek.add_argument("--at", type=int, required=True, metavar="TS", help="the time")
    seek.set_defaults(run=run_seek)

    play = commands.add_parser("play", parents=[log, spec],
                               help="reports at from, from+step, ... to; one per line")
    play.add_argument("--from", dest="start", type=int, required=True, metavar="A")
    play.add_argument("--to", dest="stop", type=int, required=True, metavar="B")
    play.add_argument("--step", type=int, required=True, metavar="S")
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
    return parser


def run_seek(args: argparse.Namespace, out: TextIO) -> None:
    machine = loaded_machine(args)
    write_report(out, machine.command(json.dumps({"cmd": "seek", "ts": args.at})), args.pretty)


def run_play(args: argparse.Namespace, out: TextIO) -> None:
    machine = loaded_machine(args)
    start, stop, step = args.start, args.stop, args.step
    if step <= 0 or stop < start or not all(INT64_MIN <= v <= INT64_MAX for v in (start, stop, step)):
        # No times (the answer is "[]", nothing to print) or arguments the engine refuses,
        # with its message.
        machine.command(json.dumps({"cmd": "play", "from": start, "to": stop, "step": step}))
        return
    total = (stop - start) // step + 1
    progress = Progress(total) if sys.stderr.isatty() and total > FIRST_CHUNK else None
    try:
        for report in play_in_chunks(machine, start, stop, step, progress):
            write_report(out, report, args.pretty)
    finally:
        if progress:
            progress.clear()


def play_in_chunks(machine: TimeMachine, start: int, stop: int, step: int,
                   progress: Progress | None) -> Iterator[str]:
    """The reports of the play as texts, asked of the engine a chunk of times at a time, so
    output streams and memory stays bounded; every report is folded independently, so the
    chunking never changes a byte."""
    size, done, t = FIRST_CHUNK, 0, start
    while t <= stop:
        last = min(stop, t + (size - 1) * step)
        text = machine.command(json.dumps({"cmd": "play", "from": t, "to": last, "step": step}))
        times = range(t, last + 1, step)
        yield from split_reports(text, times)
        done += len(times)
        if progress:
            progress.show(done)
        size = max(1, min(2 * size, CHUNK_BYTES * len(times) // len(text)))
        t = last + step


def split_reports(text: str, times: Sequence[int]) -> Iterator[str]:
    """The reports of a play answer "[r0,r1,...]" for the given times, at least one. A report
    is an object whose first member is "ts"; a quote inside a string is always escaped, so
    the text `,{"ts":` followed by the next time occurs only where the next report begins."""
    begin = 1
    for k in range(len(times) - 1):
        end = text.index(',{"ts":%d,' % times[k + 1], begin)
        yield text[begin:end]
        begin = end + 1
    yield text[begin:-1]


class Progress:
    """A one-line progress bar on standard error, redrawn in place."""

    WIDTH = 30

    def __init__(self, total: int) -> None:
        self.total = total

    def show(self, done: int) -> None:
        filled = self.WIDTH * done // self.total
        bar = "#" * filled + "-" * (self.WIDTH - filled)
        sys.stderr.write(f"\rplay [{bar}] {100 * done // self.total:3d}%  {done}/{self.total} times")
        sys.stderr.flush()

    def clear(self) -> None:
        sys.stderr.write("\r\x1b[K")
        sys.stderr.flush()


def run_info(args: argparse.Namespace, out: TextIO) -> None:
    text = log_text(args)
    # The engine reads the log first, so a log it refuses gets its message and line number.
    loaded = json.loads(TimeMachine("{}").command(load_command(text)))
    symbols: Counter[str] = Counter()
    kinds: Counter[str] = Counter()
    for line in text.split("\n"):
        line = line.strip(LINE_BLANKS)
        if line:
            symbol, kind = record_symbol_and_kind(json.loads(line))
            symbols[symbol] += 1
            kinds[kind] += 1
    answer = {
        "records": loaded["loaded"],
        "first_ts": loaded["first_ts"],
        "last_ts": loaded["last_ts"],
        "symbols": dict(sorted(symbols.items())),
        "kinds": {k: kinds[k] for k in EVENT_KINDS if kinds[k]},
    }
    write_report(out, json.dumps(answer, ensure_ascii=False, separators=(",", ":")), args.pretty)


def record_symbol_and_kind(record: Any) -> tuple[str, str]:
    """The symbol and event kind of one record the engine accepted, in object or array form."""
    symbol, feed = (record["symbol"], record["feed"]) if isinstance(record, dict) else (record[1], record[2])
    if isinstance(feed, list):
        return symbol, feed[0] if feed[0] == "funding" else feed[1]
    if feed["kind"] == "funding":
        return symbol, "funding"
    if feed["type"] == "derivatives":
        (variant,) = (key for key in feed if key not in ("kind", "type"))
        return symbol, "derivatives." + variant
    return symbol, feed["type"]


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


def loaded_machine(args: argparse.Namespace) -> TimeMachine:
    spec = spec_json(args)
    check_spec(spec)
    machine = TimeMachine(spec)
    machine.command(load_command(log_text(args)))
    return machine


def load_command(text: str) -> str:
    return json.dumps({"cmd": "load", "data": text}, ensure_ascii=False)


def log_text(args: argparse.Namespace) -> str:
    if args.sample == (args.log is not None):
        raise UsageError("give one log: a file, - for standard input, or --sample")
    try:
        if args.sample:
            return read_log(SAMPLE_LOG)
        if args.log == "-":
            return sys.stdin.buffer.read().decode("utf-8")
        return read_log(args.log)
    except OSError as error:
        raise UsageError(f"cannot read {args.log}: {error.strerror}") from None
    except UnicodeDecodeError as error:
        raise UsageError(f"{args.log} is not UTF-8 text: {error}") from None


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
