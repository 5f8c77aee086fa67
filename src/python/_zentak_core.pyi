from collections.abc import Iterable
from typing import SupportsFloat, SupportsIndex, final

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

class InternalError(BaseException):
    """A fault inside the indicator library itself, never caused by an input."""
