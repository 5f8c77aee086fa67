"""Reading a log's bytes from a file, a compressed file or a stream, with errors that name it.

Compressed logs are recognised by their first bytes, or by their suffix when those bytes do not
tell: gzip (.gz), bzip2 (.bz2), xz (.xz) and zstandard (.zst, through the optional `zstandard`
package). The bytes are not decoded here: the engine takes them as they are.
"""

from __future__ import annotations

import bz2
import io
import lzma
import os
import zlib
from typing import IO, Any, Callable, Iterator, Optional, Protocol, Union, cast

LogSource = Union[str, "os.PathLike[str]", IO[bytes]]
# Called as progress(phase, done, total) with phase "read" (compressed or plain bytes of the
# file read so far), "load" (bytes the engine has parsed) or "play" (reports written).
Progress = Callable[[str, int, int], Any]

CHUNK = 1 << 20


class Readable(Protocol):
    def read(self, size: int, /) -> bytes: ...


# Format name, its magic bytes and its suffix.
FORMATS = (
    ("gzip", b"\x1f\x8b", ".gz"),
    ("bzip2", b"BZh", ".bz2"),
    ("xz", b"\xfd7zXZ\x00", ".xz"),
    ("zstd", b"\x28\xb5\x2f\xfd", ".zst"),
)
MAGIC_LENGTH = max(len(magic) for _, magic, _ in FORMATS)


class LogReadError(OSError):
    """A log that cannot be read: missing, a directory, unreadable, a damaged compressed
    stream, text that is not UTF-8, or a compression whose package is not installed. The
    message names the file; `filename` holds it."""

    def __init__(self, name: str, reason: str) -> None:
        super().__init__(f"cannot read {name}: {reason}")
        self.filename = name

    def __str__(self) -> str:
        return str(self.args[0])


def source_name(source: LogSource) -> str:
    """How messages name a source: its path, or "standard input" for the process's own."""
    if isinstance(source, (str, os.PathLike)):
        return os.fsdecode(source)
    name = getattr(source, "name", None)
    if name in (0, "<stdin>"):
        return "standard input"
    return os.fsdecode(name) if isinstance(name, (str, bytes)) and name else "the stream"


def read_source(source: LogSource, progress: Optional[Progress] = None) -> Union[bytes, memoryview]:
    """The log's bytes, decompressed when the file is compressed."""
    name = source_name(source)
    if not isinstance(source, (str, os.PathLike)) and (
            isinstance(source, io.TextIOBase) or not callable(getattr(source, "read", None))):
        raise TypeError(f"a log source is a path or a binary stream (such as sys.stdin.buffer), not "
                        f"{type(source).__name__}; text or bytes in memory load with TimeMachine.load")
    try:
        if isinstance(source, (str, os.PathLike)):
            with open(source, "rb") as stream:
                return read_stream(stream, name, progress)
        return read_stream(source, name, progress)
    except LogReadError:
        raise
    except OSError as error:
        raise LogReadError(name, error.strerror or str(error)) from None


def read_stream(stream: IO[bytes], name: str, progress: Optional[Progress]) -> Union[bytes, memoryview]:
    size = stream_size(stream)
    fmt = stream_format(stream, name)
    if fmt is not None:
        return read_chunks(decompressor(fmt, stream, name), stream, size, progress, name, fmt)
    if size is not None:
        return read_known_size(stream, size)
    return read_chunks(stream, stream, None, progress, name, None)


def source_chunks(source: Union[str, "os.PathLike[str]"], progress: Optional[Progress] = None) -> Iterator[bytes]:
    """The log file's bytes a large chunk at a time, decompressed when the file is compressed,
    without holding the whole log; errors as read_source raises them."""
    name = source_name(source)
    try:
        with open(source, "rb") as stream:
            size = stream_size(stream)
            fmt = stream_format(stream, name)
            reader: Readable = stream if fmt is None else decompressor(fmt, stream, name)
            yield from decoded_chunks(reader, stream, size, progress, name, fmt)
    except LogReadError:
        raise
    except OSError as error:
        raise LogReadError(name, error.strerror or str(error)) from None


def stream_format(stream: IO[bytes], name: str) -> Optional[str]:
    """The compression the stream's first bytes show, or None for plain text; a file whose
    suffix claims a compression its first bytes do not show is refused."""
    head = peek(stream)
    fmt = next((f for f, magic, _ in FORMATS if head.startswith(magic)), None)
    if fmt is None:
        claimed = next((f for f, _, suffix in FORMATS if name.endswith(suffix)), None)
        if claimed is not None:
            raise LogReadError(name, f"not a {claimed} stream (it starts with {head[:4]!r})")
    return fmt


def read_known_size(stream: IO[bytes], size: int) -> Union[bytes, memoryview]:
    """A plain file read straight into one buffer of its size: a buffered stream's read()
    would join its buffer to the rest, a copy of the whole log."""
    buffer = memoryview(bytearray(size))
    filled = 0
    reader = cast(io.BufferedIOBase, stream)  # files opened "rb" and the standard streams read into buffers
    while filled < size and (count := reader.readinto(buffer[filled:])):
        filled += count
    rest = stream.read()  # written to since its size was taken
    return bytes(buffer[:filled]) + rest if rest else buffer[:filled]


def stream_size(stream: IO[bytes]) -> Optional[int]:
    try:
        if stream.seekable():
            return os.fstat(stream.fileno()).st_size - stream.tell()
    except (OSError, ValueError, io.UnsupportedOperation):
        pass
    return None


def peek(stream: IO[bytes]) -> bytes:
    """The first bytes of the stream, left in it to be read again."""
    peek_method = getattr(stream, "peek", None)
    if peek_method is not None:
        return bytes(peek_method(MAGIC_LENGTH)[:MAGIC_LENGTH])
    if stream.seekable():
        at = stream.tell()
        head = stream.read(MAGIC_LENGTH)
        stream.seek(at)
        return head
    return b""  # a stream that cannot look ahead is taken as plain text


def decompressor(fmt: str, stream: IO[bytes], name: str) -> Readable:
    if fmt == "gzip":
        return Members(lambda: zlib.decompressobj(31), stream)
    if fmt == "bzip2":
        return Members(bz2.BZ2Decompressor, stream)
    if fmt == "xz":
        return Members(lzma.LZMADecompressor, stream)
    try:
        import zstandard
    except ImportError:
        raise LogReadError(name, "a zstandard-compressed log needs the zstandard package "
                                 "(pip install zstandard)") from None
    return Members(zstandard.ZstdDecompressor().decompressobj, stream)


class Members:
    """Reads every member of a compressed stream (gzip members, bzip2 and xz streams, zstandard
    frames, as an appending recorder writes them) one after the other, skipping zero padding
    between them; raises EOFError when the stream ends inside one. The compressed input is
    taken a large chunk at a time."""

    def __init__(self, new_member: Callable[[], Any], stream: IO[bytes]) -> None:
        self.new_member, self.stream = new_member, stream
        self.member = new_member()
        self.started = False  # the current member has had input

    def read(self, size: int) -> bytes:
        while compressed := self.stream.read(size):
            if out := self.decompress(compressed):
                return out
        if self.started:
            raise EOFError
        return b""

    def decompress(self, compressed: bytes) -> bytes:
        parts: list[bytes] = []
        while compressed:
            if not self.started:
                compressed = compressed.lstrip(b"\0")
                if not compressed:
                    break
            self.started = True
            parts.append(self.member.decompress(compressed))
            if not self.member.eof:
                break
            compressed = self.member.unused_data
            self.member = self.new_member()
            self.started = False
        return b"".join(parts)


def read_chunks(reader: Readable, raw: IO[bytes], size: Optional[int], progress: Optional[Progress],
                name: str, fmt: Optional[str]) -> memoryview:
    """Everything `reader` gives, into one growing buffer (no joined copy at the end)."""
    out = io.BytesIO()
    for chunk in decoded_chunks(reader, raw, size, progress, name, fmt):
        out.write(chunk)
    return out.getbuffer()


def decoded_chunks(reader: Readable, raw: IO[bytes], size: Optional[int], progress: Optional[Progress],
                   name: str, fmt: Optional[str]) -> Iterator[bytes]:
    """What `reader` gives, a chunk at a time, with progress after each chunk (bytes of `raw`
    read when its size is known, else bytes given) and a damaged stream as a LogReadError."""
    start = raw.tell() if size is not None else 0
    given = 0
    try:
        while chunk := reader.read(CHUNK):
            yield chunk
            given += len(chunk)
            if progress is not None:
                done = raw.tell() - start if size is not None else given
                progress("read", done, size if size is not None else 0)
    except EOFError:
        raise LogReadError(name, f"the {fmt} stream ends early (the file is cut short)") from None
    except (zlib.error, lzma.LZMAError) as error:
        raise LogReadError(name, f"corrupt {fmt} stream ({error})") from None
    except OSError as error:
        if fmt is None or isinstance(error, LogReadError):
            raise
        raise LogReadError(name, f"corrupt {fmt} stream ({error})") from None
    except Exception as error:  # zstandard.ZstdError and the like
        if fmt != "zstd":
            raise
        raise LogReadError(name, f"corrupt {fmt} stream ({error})") from None


def utf8_fault(data: Union[bytes, memoryview], error: UnicodeDecodeError, first_line: int = 1) -> str:
    """Where a log stops being UTF-8, by line and byte column, for a message; `data` begins at
    the start of line `first_line`."""
    view = memoryview(data)
    line, line_start = first_line, 0
    for at in range(0, error.start, CHUNK):
        piece = bytes(view[at:min(at + CHUNK, error.start)])
        if newlines := piece.count(b"\n"):
            line += newlines
            line_start = at + piece.rfind(b"\n") + 1
    return (f"not UTF-8 text: line {line}, column {error.start - line_start + 1}: {error.reason} "
            f"(byte 0x{view[error.start]:02x})")
