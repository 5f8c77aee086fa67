"""The indicator library for numpy and pandas users: whole columns in, whole columns out, and
what the registry knows of every name.

A NaN or infinite input is skipped, not propagated: the indicator answers NaN for that row and
its state does not change, so the next row continues as if the skipped one had never arrived.
(TA-Lib, by contrast, lets a NaN poison every later value of a recursive average.)
"""

from __future__ import annotations

from collections.abc import Mapping, Sequence
from dataclasses import dataclass
from typing import TYPE_CHECKING, Any, SupportsFloat, SupportsIndex, Union

import numpy as np
from numpy.typing import ArrayLike, NDArray

import _zentak_core
from _zentak_core import Indicator, Values

if TYPE_CHECKING:
    import pandas as pd

__all__ = ["Indicator", "IndicatorInfo", "Parameter", "compute", "indicator_info", "indicator_names"]

Number = Union[SupportsFloat, SupportsIndex]
Params = Union[Sequence[Number], Mapping[str, Number]]
Columns = Union[NDArray[np.float64], dict[str, NDArray[np.float64]]]

# The columns compute() reads, by what a member reads.
BAR_COLUMNS = ("open", "high", "low", "close", "volume", "timestamp")
COLUMNS_READ = {"close": ("close",), "bar": BAR_COLUMNS, "close and reference": ("close", "reference")}


@dataclass(frozen=True)
class Parameter:
    """One positional parameter: its name (None until the member is built) and kind ("int", a
    positive integer; "float", any finite number; "i32" and "u32", 32-bit integers)."""

    name: str | None
    kind: str


@dataclass(frozen=True)
class IndicatorInfo:
    """What the registry knows of a name."""

    name: str
    kind: int | None  # the input kind, 0 to 5; None for an alias
    family: str
    reads: str  # "close", "bar", "close and reference", or a market-structure input
    status: str  # "computes", or why it does not
    alias_of: str | None
    parameters: tuple[Parameter, ...]
    outputs: tuple[str, ...]  # the names of the answer's components, in order

    @property
    def computes(self) -> bool:
        return self.status == "computes"


def indicator_info(name: str) -> IndicatorInfo:
    """What the registry knows of `name`: family, what it reads, its parameters and outputs,
    whether it computes. Raises ValueError for a name the registry does not know."""
    row = _zentak_core.indicator_info(name)
    return IndicatorInfo(
        name=row["name"], kind=row["kind"], family=row["family"], reads=row["reads"],
        status=row["status"], alias_of=row["alias_of"],
        parameters=tuple(Parameter(n, k) for n, k in row["parameters"]), outputs=tuple(row["outputs"]))


def indicator_names(*, computing: bool = False) -> list[str]:
    """Every name the factory accepts, sorted; with computing=True only the names that build."""
    names = _zentak_core.indicator_names()
    return [n for n in names if indicator_info(n).computes] if computing else names


def compute(
    name: str,
    params: Params = (),
    data: ArrayLike | Mapping[str, ArrayLike] | pd.Series[Any] | pd.DataFrame | None = None,
    *,
    close: ArrayLike | None = None,
    open: ArrayLike | None = None,
    high: ArrayLike | None = None,
    low: ArrayLike | None = None,
    volume: ArrayLike | None = None,
    timestamp: ArrayLike | None = None,
    reference: ArrayLike | None = None,
    **parameters: Number,
) -> Any:
    """Run the indicator `name` over whole columns; its value for every row, NaN where it
    answered nothing: exactly what feeding the rows one at a time to Indicator answers.

    `params` are positional numbers or a mapping of parameter names; parameters may also be
    keywords (`compute("MacdIndicator", data=close, fast=12, slow=26, signal=9)`).

    `data` is the close column, or a pandas DataFrame (or any mapping) with open, high, low,
    close, volume and timestamp columns (names in any case; a DataFrame's DatetimeIndex serves
    as the timestamps when it has no timestamp column). Column keywords give or override single
    columns. A column is anything numpy.asarray accepts; a contiguous float64 array is read in
    place, anything else is converted once. Timestamps are milliseconds since the epoch
    (datetime64 values are converted). A missing open, high or low is the close, a missing
    volume or timestamp is 0.

    Returns a float64 numpy array that shares the library's result memory, or, for a
    multi-output member, a dict of arrays keyed by output name in the member's order. With a
    pandas Series or DataFrame as `data` the result is a Series (or a DataFrame for a
    multi-output member) on the same index.

    A NaN or infinite input row is skipped: its answer is NaN and the indicator's state does
    not change (TA-Lib propagates a NaN instead).

    Raises ValueError for an unknown name, refused parameters, columns of different lengths
    or of more than one dimension, or a column that does not hold numbers; TypeError for a
    parameter name the member does not have or a parameter given twice.
    """
    given = {"close": close, "open": open, "high": high, "low": low, "volume": volume,
             "timestamp": timestamp, "reference": reference}
    index = None
    table: Mapping[str, Any] = {}
    if _is_pandas(data, "DataFrame") or isinstance(data, Mapping):
        table = _by_lower_name(data)  # type: ignore[arg-type]
        if _is_pandas(data, "DataFrame"):
            index = data.index  # type: ignore[union-attr]
            if "timestamp" not in table and _is_datetime_index(index):
                table = {**table, "timestamp": index}
    elif data is not None:
        if close is not None:
            raise TypeError("compute() got the close twice: as data and as close=")
        table = {"close": data}
        if _is_pandas(data, "Series"):
            index = data.index  # type: ignore[union-attr]

    info = indicator_info(name)
    wanted = COLUMNS_READ.get(info.reads, BAR_COLUMNS + ("reference",))
    columns = {}
    for column, explicit in given.items():
        value = explicit if explicit is not None else (table.get(column) if column in wanted else None)
        if value is not None:
            columns[column] = _timestamps(value) if column == "timestamp" else _floats(value, column)
    if "close" not in columns:
        raise TypeError("compute() needs a close column: data=..., a close column in data, or close=...")

    if parameters:
        if isinstance(params, Mapping):
            params = {**params, **parameters}
        else:
            # Positional and named together: the factory's own arrangement lays them out.
            params = Indicator(name, params, **parameters).params
    close_column = columns.pop("close")
    result = _zentak_core.compute(name, params, close_column, **columns)
    return _shaped(result, index, info)


def _shaped(result: Values | dict[str, Values], index: Any, info: IndicatorInfo) -> Any:
    arrays: Columns
    if isinstance(result, dict):
        arrays = {key: np.frombuffer(memoryview(values), dtype=np.float64) for key, values in result.items()}
    else:
        arrays = np.frombuffer(memoryview(result), dtype=np.float64)
    if index is None:
        return arrays
    import pandas as pd

    if isinstance(arrays, dict):
        return pd.DataFrame(arrays, index=index, copy=False)
    return pd.Series(arrays, index=index, name=info.outputs[0] if info.outputs else info.name, copy=False)


def _floats(value: Any, column: str) -> NDArray[np.float64]:
    try:
        array = np.ascontiguousarray(value, dtype=np.float64)
    except (TypeError, ValueError) as error:
        raise ValueError(f"compute() column '{column}' must hold numbers: {error}") from None
    if array.ndim != 1:
        raise ValueError(f"compute() column '{column}' must be one-dimensional, not of {array.ndim} dimensions")
    return array


def _timestamps(value: Any) -> NDArray[np.int64]:
    if getattr(getattr(value, "dtype", None), "tz", None) is not None:
        # A timezone-aware pandas column: its instants in UTC.
        value = value.dt.tz_convert(None) if hasattr(value, "dt") else value.tz_convert(None)
    array = np.asarray(value)
    if array.dtype.kind == "M":
        array = array.astype("datetime64[ms]").view(np.int64)
    elif array.dtype.kind == "O" or array.dtype.kind == "U":
        raise ValueError("compute() column 'timestamp' must hold integers or datetimes")
    try:
        array = np.ascontiguousarray(array, dtype=np.int64)
    except (TypeError, ValueError) as error:
        raise ValueError(f"compute() column 'timestamp' must hold integers: {error}") from None
    if array.ndim != 1:
        raise ValueError(f"compute() column 'timestamp' must be one-dimensional, not of {array.ndim} dimensions")
    return array


def _by_lower_name(table: Mapping[str, Any]) -> dict[str, Any]:
    """The columns of a table by their lower-case names ("Close" and "close" both serve)."""
    return {str(key).lower(): table[key] for key in table.keys()}


def _is_pandas(value: Any, kind: str) -> bool:
    """Whether `value` is a pandas object of this kind, without importing pandas for users
    who do not have it."""
    module = type(value).__module__
    return module.startswith("pandas") and any(cls.__name__ == kind for cls in type(value).__mro__)


def _is_datetime_index(index: Any) -> bool:
    return getattr(getattr(index, "dtype", None), "kind", None) == "M"
