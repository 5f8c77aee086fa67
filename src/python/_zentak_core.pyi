from collections.abc import Iterable
from typing import SupportsFloat, SupportsIndex, final

from typing_extensions import Buffer

@final
class Indicator:
    """A streaming technical indicator built by name from positional numeric parameters.

    Raises ValueError with "unknown indicator: <name>" or "<name>: <message>" when the
    factory refuses the name or the parameters.
    """

    def __new__(cls, name: str, params: Iterable[SupportsFloat | SupportsIndex] = ()) -> Indicator: ...
    def update(self, value: SupportsFloat | SupportsIndex, /) -> float | None:
        """Feed the bar whose open, high, low and close are `value` (volume 0, timestamp 0)."""
    def update_bar(
        self,
        open: SupportsFloat | SupportsIndex,
        high: SupportsFloat | SupportsIndex,
        low: SupportsFloat | SupportsIndex,
        close: SupportsFloat | SupportsIndex,
        volume: SupportsFloat | SupportsIndex = 0.0,
        timestamp: int = 0,
        *,
        reference: SupportsFloat | SupportsIndex | None = None,
    ) -> float | None:
        """Feed one bar, and optionally a value of the reference series."""
    def outputs(self) -> list[tuple[str, float]]:
        """The named components of the last value; empty for single-output indicators."""
    @property
    def warmup_period(self) -> int:
        """The input (counted from 1) on which the first value is due."""
    @property
    def name(self) -> str: ...
    @property
    def params(self) -> tuple[float, ...]: ...

def input_kind(name: str, /) -> int | None:
    """The input kind (0 to 5) of a name, or None for an unknown name or an alias."""

def indicator_names() -> list[str]:
    """Every name the factory accepts, sorted."""

@final
class Values:
    """The float64 values answered by compute(), NaN where the indicator answered nothing.

    Exports its memory through the buffer protocol (one dimension, format "d"), so
    numpy.asarray(values) and memoryview(values) read it without copying.
    """

    def __len__(self) -> int: ...
    def __getitem__(self, index: SupportsIndex, /) -> float: ...
    def __buffer__(self, flags: int, /) -> memoryview: ...
    def tolist(self) -> list[float]: ...

def compute(
    name: str,
    params: Iterable[SupportsFloat | SupportsIndex],
    close: Buffer,
    *,
    open: Buffer | None = None,
    high: Buffer | None = None,
    low: Buffer | None = None,
    volume: Buffer | None = None,
    timestamp: Buffer | None = None,
    reference: Buffer | None = None,
) -> Values:
    """Run one indicator over whole columns; its value for every row, NaN where it answered nothing.

    Exactly what feeding the rows one at a time to Indicator(name, params).update_bar(...)
    answers. Columns are one-dimensional contiguous buffers of float64 (timestamp: int64),
    all as long as close, read in place; the work runs without the interpreter lock. A
    missing open, high or low is the close, a missing volume or timestamp is 0, a missing
    reference is no reference value. Multi-output indicators give their main value.

    Raises ValueError for an unknown name, refused parameters, columns of other lengths,
    more than one dimension or non-contiguous memory, and TypeError for an object without
    the buffer protocol or of another item type.
    """

class InternalFault(BaseException):
    """A fault inside the indicator library itself, never caused by an input."""
