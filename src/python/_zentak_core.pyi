from collections.abc import Iterable, Mapping
from typing import Any, Protocol, SupportsFloat, SupportsIndex, TypedDict, final

from typing_extensions import Buffer, Self

_Number = SupportsFloat | SupportsIndex
_Params = Iterable[_Number] | Mapping[str, _Number]

class _ArrayLike(Protocol):
    # NumPy arrays export the buffer protocol at run time on every Python version, but
    # their stubs say so (__buffer__) only from Python 3.12 on.
    @property
    def __array_interface__(self) -> dict[str, Any]: ...

_Column = Buffer | _ArrayLike

@final
class Indicator:
    """A streaming technical indicator built by name.

    Parameters are positional numbers, a mapping of their names, or keywords; a NaN or
    infinite input is skipped (answered with None, state unchanged). Raises ValueError with
    "unknown indicator: <name>" or "<name>: <message>" when the factory refuses, and TypeError
    for a parameter name the member does not have or a parameter given twice.
    """

    def __new__(cls, name: str, params: _Params = (), **parameters: _Number) -> Indicator: ...
    def update(self, value: _Number, /) -> float | None:
        """Feed the bar whose open, high, low and close are `value` (volume 0, timestamp 0)."""
    def update_bar(
        self,
        open: _Number,
        high: _Number,
        low: _Number,
        close: _Number,
        volume: _Number = 0.0,
        timestamp: int = 0,
        *,
        reference: _Number | None = None,
    ) -> float | None:
        """Feed one bar, and optionally a value of the reference series."""
    def outputs(self) -> list[tuple[str, float]]:
        """The named components of the last value; empty for single-output indicators."""
    def copy(self) -> Self:
        """An independent indicator in the same state."""
    def __copy__(self) -> Self: ...
    def __deepcopy__(self, memo: Any, /) -> Self: ...
    @property
    def warmup_period(self) -> int:
        """The input (counted from 1) on which the first value is due."""
    @property
    def name(self) -> str: ...
    @property
    def params(self) -> tuple[float, ...]: ...
    @property
    def output_names(self) -> tuple[str, ...]:
        """The names of the answer's components, in order."""

class _IndicatorRow(TypedDict):
    name: str
    kind: int | None
    family: str
    reads: str
    status: str
    alias_of: str | None
    parameters: list[tuple[str | None, str]]
    outputs: list[str]

def input_kind(name: str, /) -> int | None:
    """The input kind (0 to 5) of a name, or None for an unknown name or an alias."""

def indicator_names() -> list[str]:
    """Every name the factory accepts, sorted."""

def indicator_info(name: str, /) -> _IndicatorRow:
    """What the registry knows of a name; ValueError for a name it does not know."""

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
    params: _Params,
    close: _Column,
    *,
    open: _Column | None = None,
    high: _Column | None = None,
    low: _Column | None = None,
    volume: _Column | None = None,
    timestamp: _Column | None = None,
    reference: _Column | None = None,
) -> Values | dict[str, Values]:
    """Run one indicator over whole columns; its value for every row, NaN where it answered nothing.

    Columns are one-dimensional contiguous buffers of native float64 (timestamp: int64), all
    as long as close, read in place; the work runs without the interpreter lock. A
    multi-output indicator gives a dict of Values keyed by output name. The package's
    zentak_timemachine.compute takes anything numpy.asarray takes, and pandas objects.
    """

class InternalFault(BaseException):
    """A fault inside the indicator library itself, never caused by an input."""
