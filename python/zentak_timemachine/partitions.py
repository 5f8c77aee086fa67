"""Logs split by symbol into partition files, and the partitions' answers put back together.

Nothing here needs Dask: `zentak_timemachine.cluster` runs these functions as Dask tasks and
inside the actors that hold the partitions.

A partition directory holds `manifest.json` and, per partition p, `part-{p:05d}.jsonl` (the
lines of its symbols, unchanged and in their original order, sources one after the other) and
`part-{p:05d}.lines` (where each of those lines came from: source index and line number, two
unsigned 64-bit little-endian integers per line), read only to name a bad line.
"""

from __future__ import annotations

import array
import hashlib
import heapq
import json
import os
import re
import resource
import sys
from json.decoder import scanstring  # type: ignore[attr-defined]
from operator import itemgetter
from pathlib import Path
from typing import Any, Optional, Sequence, Union

from .sources import LogReadError, Progress, source_chunks, source_name, utf8_fault

MANIFEST = "manifest.json"
FORMAT = "zentak-timemachine partitions"
VERSION = 1

# The characters with the Unicode White_Space property: the engine trims them from both ends
# of a line, and a line of nothing else is blank.
WHITESPACE = ("\t\n\x0b\x0c\r \x85\xa0\u1680" + "".join(map(chr, range(0x2000, 0x200B)))
              + "\u2028\u2029\u202f\u205f\u3000")

# Event kinds in the order the engine lists them in a log's summary.
KINDS = ("trade", "ticker", "book_snapshot", "book_delta", "order_update", "balance_update", "subscribed",
         "disconnected", "reconnected", "derivatives.Funding", "derivatives.OpenInterest",
         "derivatives.Liquidation", "derivatives.LongShortRatio", "derivatives.MarkIndex", "funding")

# A record as recorders write it: ts, then the symbol as a string without escapes. Any other
# line is read whole.
PLAIN_RECORD = re.compile(rb'\{"ts":-?[0-9]+,"symbol":"([^"\\\x00-\x1f]*)"')

FLUSH_BYTES = 1 << 20


class Blank:
    """The symbol of a blank line: it belongs to no partition."""


BLANK = Blank()


def partition_of(symbol: bytes, partitions: int) -> int:
    """The partition of a symbol (its UTF-8 bytes): the first 8 bytes of its BLAKE2b digest as a
    little-endian integer, modulo the number of partitions. The same on every machine and run."""
    return int.from_bytes(hashlib.blake2b(symbol, digest_size=8).digest(), "little") % partitions


def line_symbol(line: bytes) -> Union[bytes, Blank, None]:
    """The symbol of a log line as UTF-8 bytes; BLANK for a blank line; None for a line that
    does not read as a record with a string symbol (the engine refuses it when it loads)."""
    plain = PLAIN_RECORD.match(line)
    if plain is not None:
        return plain.group(1)
    text = line.decode("utf-8").strip(WHITESPACE)
    if not text:
        return BLANK
    try:
        record = json.loads(text)
    except (ValueError, RecursionError):
        return None
    symbol = record.get("symbol") if isinstance(record, dict) else \
        record[1] if isinstance(record, list) and len(record) == 3 else None
    return symbol.encode("utf-8", "surrogatepass") if isinstance(symbol, str) else None


def part_name(p: int) -> str:
    return f"part-{p:05d}"


class PieceWriter:
    """The lines of one partition from one source: the lines' file and their origins' file,
    created when the first line comes."""

    def __init__(self, stem: str) -> None:
        self.stem = stem
        self.data = bytearray()
        self.origins = array.array("Q")
        self.files: Optional[tuple[Any, Any]] = None
        self.lines = 0

    def add(self, line: bytes, source: int, number: int) -> None:
        self.data += line
        self.data += b"\n"
        self.origins.append(source)
        self.origins.append(number)
        self.lines += 1
        if len(self.data) >= FLUSH_BYTES:
            self.flush()

    def flush(self) -> None:
        if self.files is None:
            self.files = (open(self.stem + ".jsonl", "wb"), open(self.stem + ".lines", "wb"))
        if sys.byteorder != "little":
            self.origins.byteswap()
        self.files[0].write(self.data)
        self.files[1].write(self.origins.tobytes())
        self.data.clear()
        self.origins = array.array("Q")

    def close(self) -> None:
        if self.data:
            self.flush()
        if self.files is not None:
            for f in self.files:
                f.close()


def split_source(source: Union[str, os.PathLike[str]], source_index: int, partitions: int,
                 stem: Union[str, os.PathLike[str]], progress: Optional[Progress] = None) -> dict[str, Any]:
    """Reads one log file (plain or compressed) once and writes the lines of partition p to
    `{stem}.{p:05d}.jsonl` and their origins to `{stem}.{p:05d}.lines` (only for partitions that
    get lines). Answers {"lines": lines per partition, "symbols": partition of every symbol
    seen, as text}. A file that cannot be read, or is not UTF-8, raises LogReadError."""
    name = source_name(source)
    writers = [PieceWriter(f"{os.fspath(stem)}.{p:05d}") for p in range(partitions)]
    places: dict[bytes, int] = {}
    number = 0

    def split(block: bytes, end: int) -> None:
        """Splits the lines of block[:end]; the block goes on with their line feed, if any."""
        nonlocal number
        try:
            block.decode("utf-8")
        except UnicodeDecodeError as error:
            raise LogReadError(name, utf8_fault(block, error, number + 1)) from None
        for line in block[:end].split(b"\n"):
            number += 1
            symbol = line_symbol(line)
            if isinstance(symbol, Blank):
                continue
            if symbol is None:
                p = 0
            else:
                p = places.get(symbol, -1)
                if p < 0:
                    p = places[symbol] = partition_of(symbol, partitions)
            writers[p].add(line, source_index, number)

    try:
        rest = b""
        for chunk in source_chunks(source, progress):
            data = rest + chunk if rest else chunk
            cut = data.rfind(b"\n")
            if cut < 0:
                rest = data
                continue
            split(data[:cut + 1], cut)
            rest = data[cut + 1:]
        if rest:
            split(rest, len(rest))
    finally:
        for writer in writers:
            writer.close()
    return {"lines": [writer.lines for writer in writers],
            "symbols": {symbol.decode("utf-8", "surrogatepass"): p for symbol, p in places.items()}}


def join_pieces(stems: Sequence[Union[str, os.PathLike[str]]], p: int, directory: Union[str, os.PathLike[str]]) -> int:
    """Joins partition p's pieces of every source, in the order of `stems`, into the partition's
    files in `directory` and removes the pieces. Answers the partition's size in bytes."""
    target = os.path.join(directory, part_name(p))
    size = 0
    with open(target + ".jsonl", "wb") as data, open(target + ".lines", "wb") as origins:
        for stem in stems:
            for suffix, out in ((".jsonl", data), (".lines", origins)):
                path = Path(f"{os.fspath(stem)}.{p:05d}{suffix}")
                if path.exists():
                    with open(path, "rb") as f:
                        while block := f.read(FLUSH_BYTES * 8):
                            out.write(block)
                    path.unlink()
        size = data.tell()
    return size


def write_manifest(directory: Union[str, os.PathLike[str]], sources: Sequence[str],
                   splits: Sequence[dict[str, Any]], sizes: Sequence[int]) -> dict[str, Any]:
    """Writes the directory's manifest (last, so that a directory with one is complete) from
    the answers of split_source and the partitions' sizes, and answers it."""
    partitions = len(sizes)
    symbols: list[list[str]] = [[] for _ in range(partitions)]
    for symbol, p in sorted({s: p for split in splits for s, p in split["symbols"].items()}.items()):
        symbols[p].append(symbol)
    manifest = {
        "format": FORMAT, "version": VERSION, "hash": "blake2b-8", "partitions": partitions,
        "sources": list(sources),
        "files": [{"data": part_name(p) + ".jsonl", "lines": part_name(p) + ".lines", "bytes": sizes[p],
                   "records": sum(split["lines"][p] for split in splits), "symbols": symbols[p]}
                  for p in range(partitions)],
    }
    path = Path(directory) / MANIFEST
    staged = path.with_suffix(".json.partial")
    staged.write_text(json.dumps(manifest, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
    staged.replace(path)
    return manifest


def read_manifest(directory: Union[str, os.PathLike[str]]) -> dict[str, Any]:
    """The manifest of a partition directory; LogReadError when there is none or it is not one."""
    path = Path(directory) / MANIFEST
    try:
        manifest = json.loads(path.read_text(encoding="utf-8"))
    except OSError as error:
        raise LogReadError(os.fspath(path), f"{error.strerror or error} (is {os.fspath(directory)} a "
                                             f"directory of partitions?)") from None
    except ValueError as error:
        raise LogReadError(os.fspath(path), f"not a partition manifest ({error})") from None
    if not isinstance(manifest, dict) or manifest.get("format") != FORMAT:
        raise LogReadError(os.fspath(path), "not a partition manifest")
    if manifest.get("version") != VERSION:
        raise LogReadError(os.fspath(path), f"partitions of version {manifest.get('version')}; "
                                             f"this package reads version {VERSION}")
    return manifest


def line_origin(lines_path: Union[str, os.PathLike[str]], line: int) -> tuple[int, int]:
    """(source index, line number) of line `line` (from 1) of a partition's lines file."""
    with open(lines_path, "rb") as f:
        f.seek(16 * (line - 1))
        pair = array.array("Q", f.read(16))
    if sys.byteorder != "little":
        pair.byteswap()
    return pair[0], pair[1]


ENGINE_LINE = re.compile(r"parse: line ([0-9]+): ", re.S)


def located_error(message: str, lines_path: Union[str, os.PathLike[str]],
                  sources: Sequence[str]) -> tuple[tuple[int, int], str]:
    """A partition's load error as ((source index, line), message naming the source's line):
    "parse: line N: ..." of the partition becomes "parse: line M of SOURCE: ...". Other errors
    keep their text and sort first."""
    found = ENGINE_LINE.match(message)
    if found is None:
        return (-1, 0), message
    source, line = line_origin(lines_path, int(found.group(1)))
    return (source, line), f"parse: line {line} of {sources[source]}: {message[found.end():]}"


def located_bad_lines(bad_lines: Sequence[dict[str, Any]], lines_path: Union[str, os.PathLike[str]],
                      sources: Sequence[str]) -> list[tuple[tuple[int, int], dict[str, Any]]]:
    """The skipped lines of a partition's load answer, each with its source and line there."""
    out = []
    for bad in bad_lines:
        source, line = line_origin(lines_path, bad["line"])
        out.append(((source, line), {"error": bad["error"], "file": sources[source], "line": line}))
    return out


def report_entries(text: str) -> list[tuple[int, list[tuple[str, str]]]]:
    """The reports of a seek or play answer as (ts, [(symbol, entry text)]), where an entry text
    is the symbol's member `"SYM":{...}` exactly as the engine wrote it. An entry holds no
    string but its fixed keys, side texts and indicator labels, and ends with its indicators
    object, which holds no brace: so it ends at the first "}}" after its "indicators" key."""
    reports: list[tuple[int, list[tuple[str, str]]]] = []
    if text == "[]":
        return reports
    at = 1 if text[0] == "[" else 0
    while True:
        comma = text.index(",", at + 6)  # after {"ts":
        ts = int(text[at + 6:comma])
        at = comma + 12  # after ,"symbols":{
        entries: list[tuple[str, str]] = []
        while text[at] != "}":
            symbol, after = scanstring(text, at + 1)
            end = text.index("}", text.index('"indicators":{', after) + 14) + 2
            entries.append((symbol, text[at:end]))
            at = end + 1 if text[end] == "," else end
        reports.append((ts, entries))
        at += 2
        if at >= len(text) or text[at] == "]":
            return reports
        at += 1


def merge_entries(parts: Sequence[Sequence[tuple[str, str]]]) -> list[tuple[str, str]]:
    """The entries of reports of disjoint symbol sets, each in symbol order, in symbol order
    (the order of code points is the byte order of UTF-8)."""
    if len(parts) == 1:
        return list(parts[0])
    return list(heapq.merge(*parts, key=itemgetter(0)))


def answer_text(reports: Sequence[tuple[int, Sequence[tuple[str, str]]]], as_list: bool) -> str:
    """The engine's text of reports given as (ts, entries): one report, or a JSON array of them.
    The pieces are joined once, so the answer is copied once."""
    pieces = ["["] if as_list else []
    for k, (ts, entries) in enumerate(reports):
        pieces.append('%s{"ts":%d,"symbols":{' % ("," if k else "", ts))
        for n, (_, entry) in enumerate(entries):
            if n:
                pieces.append(",")
            pieces.append(entry)
        pieces.append("}}")
    if as_list:
        pieces.append("]")
    return "".join(pieces)


def merged_reports(parts: Sequence[Sequence[tuple[int, Sequence[tuple[str, str]]]]]) -> list[tuple[int, list[tuple[str, str]]]]:
    """The reports of several partitions' answers to one query, time by time, merged."""
    return [(reports[0][0], merge_entries([entries for _, entries in reports])) for reports in zip(*parts)]


def answer_budget() -> int:
    """The bytes a play's answer may take, as the engine reckons them: ZENTAK_ANSWER_BYTES, else
    an eighth of the physical memory or of the process's address-space limit when lower."""
    text = os.environ.get("ZENTAK_ANSWER_BYTES")
    if text is None:
        memory = os.sysconf("SC_PHYS_PAGES") * os.sysconf("SC_PAGE_SIZE")
        limit = resource.getrlimit(resource.RLIMIT_AS)[0]
        return (memory if limit == resource.RLIM_INFINITY else min(memory, limit)) // 8
    if re.fullmatch("[0-9]+", text) is None or not 0 < int(text) < 1 << 64:
        raise RuntimeError(f'bad spec: ZENTAK_ANSWER_BYTES must be a whole number of bytes above 0, not "{text}"')
    return int(text)


def answer_bytes(reports: Sequence[tuple[int, Sequence[tuple[str, str]]]]) -> int:
    """The bytes the engine counts against the budget for a play answering these reports: per
    time {"ts":T,"symbols":{}} and a comma less one, the brackets, and per entry its member and
    a comma."""
    return 2 + sum(19 + len(str(ts)) + sum(len(entry) + 1 for _, entry in entries) for ts, entries in reports)


def check_budget(reports: Sequence[tuple[int, Sequence[tuple[str, str]]]]) -> None:
    """Refuses a play whose answer would pass the budget, with the engine's message."""
    budget = answer_budget()
    if answer_bytes(reports) > budget:
        raise RuntimeError(f"data: play answer would pass the budget of {budget} bytes; ask for fewer times "
                           "(a shorter range or a larger step), or set ZENTAK_ANSWER_BYTES")


def merged_info(infos: Sequence[dict[str, Any]]) -> dict[str, Any]:
    """One summary of the partitions' summaries (their symbols are disjoint), keys in the
    engine's order."""
    firsts = [info["first_ts"] for info in infos if info["first_ts"] is not None]
    lasts = [info["last_ts"] for info in infos if info["last_ts"] is not None]
    symbols = sorted((symbol, count) for info in infos for symbol, count in info["symbols"].items())
    # A kind this list does not know (from a newer engine) is kept, after the known ones.
    order = dict.fromkeys([*KINDS, *(kind for info in infos for kind in info["kinds"])])
    kinds = {kind: sum(info["kinds"].get(kind, 0) for info in infos) for kind in order}
    return {"records": sum(info["records"] for info in infos), "first_ts": min(firsts, default=None),
            "last_ts": max(lasts, default=None), "symbols": dict(symbols),
            "kinds": {kind: count for kind, count in kinds.items() if count}}


def info_text(info: dict[str, Any]) -> str:
    """A summary as the engine writes it: compact, non-ASCII text as it is."""
    return json.dumps(info, ensure_ascii=False, separators=(",", ":"))
