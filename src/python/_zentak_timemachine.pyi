from typing import Callable

__version__: str

class TimeMachine:
    """A recorded-market time machine driven by JSON commands."""

    def __init__(self, spec_json: str) -> None: ...
    def command(self, cmd_json: str) -> str:
        """Apply a command JSON and return the response JSON."""
    def load(self, data: str | bytes | bytearray | memoryview, *, skip_bad_lines: bool = False,
             progress: Callable[[int], object] | None = None) -> str:
        """Load JSON-lines text (str or UTF-8 bytes) as the "load" command does and return its answer."""
    def info(self) -> str:
        """The loaded log in figures as JSON: records, first and last ts, records per symbol and kind."""

def version() -> str:
    """The library version."""

class InternalFault(BaseException):
    """A fault inside the module, such as a handle used from another thread."""
