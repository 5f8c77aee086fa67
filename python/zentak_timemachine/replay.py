"""The replay as Python objects: a loaded log asked for reports as dicts, plays as generators,
and a play as a pandas DataFrame."""

from __future__ import annotations

import json
import operator
from typing import TYPE_CHECKING, Any, Callable, Iterator, Optional, Sequence, SupportsIndex, Union

from _zentak_timemachine import TimeMachine

from .sources import LogReadError, LogSource, Progress, read_source, source_name, utf8_fault

if TYPE_CHECKING:
    import pandas

Spec = Union[str, dict[str, Any], list[Any], None]

INT64_MIN, INT64_MAX = -(2**63), 2**63 - 1

# A play asks for its times in chunks: the first this many, then each chunk twice the last while
# its text stays within the byte budget. Each chunk folds the log up to its last time again, and
# doubling keeps the sum of those folds near two folds of the whole log.
FIRST_CHUNK = 32
CHUNK_BYTES = 64 << 20


def spec_text(spec: Spec) -> str:
    """The spec as JSON text: text as given, a dict or list encoded, None for the defaults."""
    return spec if isinstance(spec, str) else json.dumps({} if spec is None else spec, ensure_ascii=False)


class Queries:
    """The query methods of a replay, over `command` and `_info_json`, which answer as a
    `TimeMachine` answers its commands and its summary.

    `seek` and `state_at` give the report at a record time as a dict; `play` and `play_json`
    give the reports of a series of times one at a time, asking for a chunk of times at a
    time; `info`, `symbols`, `first_ts` and `last_ts` describe the log; `to_frame` lays a play
    out as a pandas DataFrame.
    """

    def command(self, cmd_json: str) -> str:
        """Applies a command JSON and returns the response JSON, as TimeMachine.command does."""
        raise NotImplementedError

    def _info_json(self) -> str:
        raise NotImplementedError

    def seek(self, ts: SupportsIndex) -> dict[str, Any]:
        """The report at record time `ts` (the `ts` of the log's records)."""
        report: dict[str, Any] = json.loads(self.command(json.dumps({"cmd": "seek", "ts": operator.index(ts)})))
        return report

    state_at = seek

    def info(self) -> dict[str, Any]:
        """records, first_ts, last_ts, records per symbol and per event kind (a derivatives
        event counts under its record, e.g. "derivatives.OpenInterest")."""
        info: dict[str, Any] = json.loads(self._info_json())
        return info

    @property
    def symbols(self) -> list[str]:
        """The symbols of the log, in ascending byte order."""
        return list(self.info()["symbols"])

    @property
    def first_ts(self) -> Optional[int]:
        first: Optional[int] = self.info()["first_ts"]
        return first

    @property
    def last_ts(self) -> Optional[int]:
        last: Optional[int] = self.info()["last_ts"]
        return last

    def play(self, start: SupportsIndex, stop: SupportsIndex, step: SupportsIndex,
             progress: Optional[Progress] = None) -> Iterator[dict[str, Any]]:
        """The reports at start, start + step, ... up to stop (inclusive), one dict at a time.

        Arguments the engine refuses raise at once, with its message; a series of any length
        streams, as the engine is asked for a chunk of times at a time.
        """
        chunks = self._play_chunks(start, stop, step, progress)
        return (report for text, _ in chunks for report in json.loads(text))

    def play_json(self, start: SupportsIndex, stop: SupportsIndex, step: SupportsIndex,
                  progress: Optional[Progress] = None) -> Iterator[str]:
        """The reports of `play` as the engine's own JSON texts, one per time."""
        chunks = self._play_chunks(start, stop, step, progress)
        return (report for text, times in chunks for report in split_reports(text, times))

    def _play_chunks(self, start: SupportsIndex, stop: SupportsIndex, step: SupportsIndex,
                     progress: Optional[Progress]) -> Iterator[tuple[str, range]]:
        """The play's chunks, as (answer text, its times). The arguments are checked now, not
        when the first chunk is asked for."""
        first, last, every = operator.index(start), operator.index(stop), operator.index(step)
        arguments = {"cmd": "play", "from": first, "to": last, "step": every}
        if every <= 0 or last < first or not all(INT64_MIN <= v <= INT64_MAX for v in (first, last, every)):
            # No times, or arguments the engine refuses: its answer ("[]") or its error, now.
            self.command(json.dumps(arguments))
            return iter(())
        if self.info()["records"] == 0:
            self.command(json.dumps(arguments))  # the engine's error for an empty log
        return self._chunks(first, last, every, progress)

    def _chunks(self, start: int, stop: int, step: int,
                progress: Optional[Progress]) -> Iterator[tuple[str, range]]:
        total = (stop - start) // step + 1
        size, done, t = FIRST_CHUNK, 0, start
        while t <= stop:
            last = min(stop, t + (size - 1) * step)
            text = self.command(json.dumps({"cmd": "play", "from": t, "to": last, "step": step}))
            times = range(t, last + 1, step)
            yield text, times
            done += len(times)
            if progress is not None:
                progress("play", done, total)
            size = max(1, min(2 * size, CHUNK_BYTES * len(times) // len(text)))
            t = last + step

    def to_frame(self, start: SupportsIndex, stop: SupportsIndex, step: SupportsIndex) -> pandas.DataFrame:
        """The play from start to stop as a DataFrame of one row per (ts, symbol) present at
        that time: last, best bid and ask prices, spread, and one column per indicator label.
        A missing value (an empty book side, an indicator without a value) is NaN."""
        return reports_frame(self.play(start, stop, step))


class Replay(Queries):
    """A TimeMachine with a log loaded, answering in Python values: the query methods of
    Queries, and `command` answering JSON text exactly as `TimeMachine.command` does. The
    engine handle itself is `machine`.
    """

    def __init__(self, spec: Spec = None) -> None:
        self.machine = TimeMachine(spec_text(spec))
        # The answer of the last load, as a dict ("loaded", "first_ts", "last_ts", and with
        # skip_bad_lines "skipped" and "bad_lines").
        self.load_answer: dict[str, Any] = {}

    def load(self, source: LogSource, *, skip_bad_lines: bool = False,
             progress: Optional[Progress] = None) -> dict[str, Any]:
        """Replaces the log with the one at `source` (a path or a binary stream; gzip, bzip2,
        xz and zstandard files are decompressed) and answers the load's answer as a dict.

        A log that cannot be read raises LogReadError (an OSError) naming it; a log the engine
        refuses raises RuntimeError with its message. Either way the log loaded before stays.
        """
        data = read_source(source, progress)
        try:
            answer = self.machine.load(data, skip_bad_lines=skip_bad_lines,
                                       progress=None if progress is None else load_progress(progress, len(data)))
        except UnicodeDecodeError as error:
            raise LogReadError(source_name(source), utf8_fault(data, error)) from None
        self.load_answer = json.loads(answer)
        return self.load_answer

    def command(self, cmd_json: str) -> str:
        """Applies a command JSON and returns the response JSON, as TimeMachine.command does."""
        return self.machine.command(cmd_json)

    def _info_json(self) -> str:
        return self.machine.info()


def load_progress(progress: Progress, total: int) -> Callable[[int], object]:
    """The engine's progress function (bytes parsed) in terms of a Progress."""
    return lambda done: progress("load", done, total)


def reports_frame(reports: Iterator[dict[str, Any]] | Sequence[dict[str, Any]]) -> pandas.DataFrame:
    """Reports as a DataFrame indexed by (ts, symbol); see Replay.to_frame."""
    try:
        import pandas
    except ImportError:
        raise ImportError("to_frame needs pandas, which is not installed (pip install pandas)") from None
    nan = float("nan")
    times: list[int] = []
    names: list[str] = []
    columns: dict[str, list[float]] = {"last": [], "bid": [], "ask": [], "spread": []}
    labels: list[str] = []
    for report in reports:
        for symbol, entry in report["symbols"].items():
            times.append(report["ts"])
            names.append(symbol)
            book = entry["book"]
            columns["last"].append(entry["last"])
            columns["bid"].append(book["bids"][0]["price"] if book["bids"] else nan)
            columns["ask"].append(book["asks"][0]["price"] if book["asks"] else nan)
            columns["spread"].append(nan if book["spread"] is None else book["spread"])
            if not labels and entry["indicators"]:
                # Every entry has the same labels: the spec's.
                labels = list(entry["indicators"])
                columns.update((label, []) for label in labels)
            for label in labels:
                value = entry["indicators"].get(label)
                columns[label].append(nan if value is None else value)
    frame = pandas.DataFrame({"ts": pandas.Series(times, dtype="int64"), "symbol": pandas.Series(names),
                              **{name: pandas.Series(values, dtype="float64") for name, values in columns.items()}})
    indexed: pandas.DataFrame = frame.set_index(["ts", "symbol"])
    return indexed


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


def open_log(source: LogSource, spec: Spec = None, *, skip_bad_lines: bool = False,
             progress: Optional[Progress] = None) -> Replay:
    """A Replay built from `spec` (JSON text, a dict or list, or None for the defaults) with the
    log at `source` loaded: a path, or a binary stream such as sys.stdin.buffer. Compressed
    logs (.gz, .bz2, .xz, .zst, or recognised by their first bytes) load transparently.

    Raises ValueError for a refused spec, LogReadError (an OSError) for a log that cannot be
    read, and RuntimeError for a log the engine refuses, with the engine's message.
    """
    replay = Replay(spec)
    replay.load(source, skip_bad_lines=skip_bad_lines, progress=progress)
    return replay
