"""compute(): its columns, its answers and its refusals. That it equals feeding the rows one
by one, bit for bit, is checked for every built name by the registry driver."""

import array
import math
import re
import random
import struct

import pytest

import _zentak_core
from _zentak_core import Indicator, Values, compute

from walks import bar_columns_with_faults, mismatches

def test_missing_columns_default_to_the_close_and_zero():
    columns = bar_columns_with_faults(seed=3, count=200)
    close = array.array("d", columns["close"])
    volume = array.array("d", columns["volume"])
    # Vidya reads only the close; a bar of close alone with a volume must answer the same.
    assert mismatches(compute("Vidya", (9, 5), close).tolist(),
                      compute("Vidya", (9, 5), close, volume=volume, open=None)) == []
    # EstimatedLeverageRatio needs the reference: without it, no row has a value.
    assert all(math.isnan(v) for v in compute("EstimatedLeverageRatio", (), close))


def test_values_object():
    values = compute("Sma", [2], array.array("d", [1.0, 2.0, 4.0]))
    assert isinstance(values, Values)
    assert len(values) == 3
    assert math.isnan(values[0]) and values[1] == 1.5 and values[-1] == 3.0
    with pytest.raises(IndexError):
        values[3]
    assert repr(values) == "<_zentak_core.Values of 3 float64>"

    view = memoryview(values)
    assert (view.format, view.itemsize, view.ndim, view.shape, view.c_contiguous) == ("d", 8, 1, (3,), True)
    del values
    assert view.tolist()[1:] == [1.5, 3.0]  # the view keeps the memory alive

    empty = compute("Ema", [3], array.array("d"))
    assert len(empty) == 0 and empty.tolist() == [] and memoryview(empty).shape == (0,)
    with pytest.raises(TypeError):
        Values()


def test_numpy_reads_and_writes_the_values_in_place():
    np = pytest.importorskip("numpy")
    close = np.arange(1.0, 51.0)
    values = compute("Wma", [4], close)
    result = np.asarray(values)
    assert result.dtype == np.float64 and result.shape == (50,)
    result[-1] = -7.0
    assert values[-1] == -7.0  # one memory, no copy
    stamps = np.arange(50, dtype=np.int64)
    assert np.array_equal(np.asarray(compute("Sma", [2], close, timestamp=stamps))[1:], close[1:] - 0.5)


def misaligned_doubles(count):
    return memoryview(bytearray(8 * count + 1))[1:].cast("d")


def two_dimensional():
    return memoryview(array.array("d", [0.0] * 6)).cast("B").cast("d", shape=[2, 3])


CLOSE = array.array("d", [1.0, 2.0, 3.0, 4.0])


@pytest.mark.parametrize(
    "call, error, message",
    [
        (lambda: compute("Nope", [], CLOSE), ValueError, "^unknown indicator: Nope$"),
        (lambda: compute("Sma", [0], CLOSE), ValueError, "^Sma: parameter #0 must be a positive integer"),
        (lambda: compute("Sma", [], CLOSE), ValueError, "^Sma: missing parameter #0$"),
        (lambda: compute("Alpha", [5, 0.5], CLOSE), ValueError, "^Alpha: needs a paired"),
        (lambda: compute("Sma", [3], CLOSE, high=array.array("d", [1.0] * 3)), ValueError,
         "^high has 3 values but close has 4$"),
        (lambda: compute("Sma", [3], CLOSE, timestamp=array.array("q", [0] * 5)), ValueError,
         "^timestamp has 5 values but close has 4$"),
        (lambda: compute("Sma", [3], memoryview(CLOSE)[::2]), ValueError, "'close' must be contiguous"),
        (lambda: compute("Sma", [3], two_dimensional()), ValueError, "one-dimensional, not of 2 dimensions"),
        (lambda: compute("Sma", [3], misaligned_doubles(4)), ValueError, "'close' must be 8-byte aligned"),
        (lambda: compute("Sma", [3], [1.0, 2.0]), TypeError, "'close' must be a buffer of float64 values, not list"),
        (lambda: compute("Sma", [3], array.array("f", [1.0])), TypeError, "native float64 values, not format 'f'"),
        (lambda: compute("Sma", [3], array.array("q", [1])), TypeError, "not format 'q'"),
        (lambda: compute("Sma", [3], b"\0" * 8), TypeError, "not format 'B'"),
        (lambda: compute("Sma", [3], memoryview(b"\0" * 8).cast("B").cast("d").cast("B")), TypeError, "format 'B'"),
        (lambda: compute("Sma", [3], CLOSE, volume=array.array("q", [0] * 4)), TypeError, "'volume' must hold"),
        (lambda: compute("Sma", [3], CLOSE, timestamp=CLOSE), TypeError, "'timestamp' must hold native int64"),
        (lambda: compute("Sma", 3, CLOSE), TypeError, "params must be a sequence"),
        (lambda: compute("Sma", [3]), TypeError, "close"),
        (lambda: compute("Sma", [3], CLOSE, CLOSE), TypeError, "at most 3"),
        (lambda: compute("Sma", [3], CLOSE, openn=CLOSE), TypeError, "openn"),
        (lambda: compute(5, [3], CLOSE), TypeError, "must be str"),
    ],
)
def test_refused_arguments(call, error, message):
    with pytest.raises(error, match=message):
        call()


def test_big_endian_columns_are_refused():
    np = pytest.importorskip("numpy")
    with pytest.raises(TypeError, match="native float64"):
        compute("Sma", [3], np.arange(4.0).astype(">f8"))
    assert compute("Sma", [2], np.arange(4.0).astype("<f8")).tolist()[1:] == [0.5, 1.5, 2.5]


# ---- the package's compute: numpy and pandas in and out ------------------------------------

np = pytest.importorskip("numpy")
zt = pytest.importorskip("zentak_timemachine")


def test_a_float64_array_goes_in_and_comes_out_without_a_copy(monkeypatch):
    close = np.linspace(1.0, 2.0, 100)
    seen = {}
    real = _zentak_core.compute

    def spy(name, params, close_column, **columns):
        seen["close"] = close_column
        return real(name, params, close_column, **columns)

    monkeypatch.setattr(_zentak_core, "compute", spy)
    result = zt.compute("Sma", [3], close)
    assert seen["close"] is close
    # The array is a view of the library's own result memory.
    assert isinstance(result, np.ndarray) and result.dtype == np.float64
    assert isinstance(result.base, memoryview) and isinstance(result.base.obj, _zentak_core.Values)
    assert np.shares_memory(result, np.asarray(result.base))
    assert result.flags.writeable


@pytest.mark.parametrize("column", [
    [1.0, 2.0, 4.0, 8.0],
    (1, 2, 4, 8),
    np.array([1, 2, 4, 8], dtype=np.int64),
    np.array([1, 2, 4, 8], dtype=np.float32),
    np.array([8.0, 4.0, 2.0, 1.0])[::-1],  # not contiguous
    np.array([1.0, 2.0, 4.0, 8.0]).astype(">f8"),
], ids=["list", "tuple", "int64", "float32", "strided", "big-endian"])
def test_any_numeric_column_is_converted_once(column):
    assert zt.compute("Sma", [2], column)[1:].tolist() == [1.5, 3.0, 6.0]


def test_a_nan_row_is_skipped_not_propagated():
    assert zt.compute("Sma", [2], [1.0, math.nan, 3.0, 5.0])[1:].tolist()[1:] == [2.0, 4.0]
    assert math.isnan(zt.compute("Ema", [2], [1.0, 2.0, math.inf, 4.0])[2])


def test_multi_output_members_give_every_component():
    close = np.cumsum(np.ones(40))
    result = zt.compute("MacdIndicator", {"fast": 3, "slow": 5, "signal": 2}, close)
    assert list(result) == ["macd", "signal", "histogram"]
    indicator = Indicator("MacdIndicator", [3, 5, 2])
    answers = [indicator.update(x) for x in close]
    assert mismatches(answers, result["macd"]) == []
    assert np.array_equal(result["histogram"], result["macd"] - result["signal"], equal_nan=True)
    assert mismatches(result["signal"].tolist(), zt.compute("Macd", data=close, fast=3, slow=5, signal=2)["signal"]) == []


def test_pandas_in_pandas_out():
    pd = pytest.importorskip("pandas")
    index = pd.date_range("2024-01-02", periods=30, freq="h")
    close = pd.Series(np.linspace(10.0, 13.0, 30), index=index)
    frame = pd.DataFrame({"Open": close, "High": close + 1, "Low": close - 1, "Close": close, "Volume": 5.0})
    sma = zt.compute("Sma", [3], close)
    assert isinstance(sma, pd.Series) and sma.index.equals(index) and sma.name == "sma"
    assert zt.compute("Sma", [3], frame).equals(sma)  # the close column of a frame, in any case
    macd = zt.compute("MacdIndicator", [3, 5, 2], frame)
    assert isinstance(macd, pd.DataFrame) and list(macd.columns) == ["macd", "signal", "histogram"]
    assert macd.index.equals(index)


def test_a_frame_gives_its_bar_columns_and_datetime_index(monkeypatch):
    pd = pytest.importorskip("pandas")
    index = pd.date_range("2024-01-02", periods=4, freq="min", tz="UTC")
    frame = pd.DataFrame({"open": 1.0, "high": 2.0, "low": 0.5, "close": 1.5, "volume": 3}, index=index)
    seen = {}
    monkeypatch.setattr(zt.indicators, "indicator_info", lambda name: zt.indicators.IndicatorInfo(
        name, 0, "test", "bar", "computes", None, (), ("x",)))
    monkeypatch.setattr(_zentak_core, "compute", lambda *a, **k: seen.update(k) or real_compute("Sma", [1], a[2]))
    zt.compute("AnyBarMember", [], frame)
    assert sorted(seen) == ["high", "low", "open", "timestamp", "volume"]
    assert seen["timestamp"].tolist() == [1704153600000 + 60_000 * i for i in range(4)]
    assert seen["volume"].dtype == np.float64


real_compute = _zentak_core.compute


@pytest.mark.parametrize(
    "call, error, message",
    [
        (lambda: zt.compute("Sma", [3], np.ones((2, 3))), ValueError,
         "column 'close' must be one-dimensional, not of 2 dimensions"),
        (lambda: zt.compute("Sma", [3], ["a", "b"]), ValueError, "column 'close' must hold numbers"),
        (lambda: zt.compute("Sma", [3], [1.0, 2.0], high=[1.0]), ValueError, "high has 1 values but close has 2"),
        (lambda: zt.compute("Sma", [3]), TypeError, "needs a close column"),
        (lambda: zt.compute("Sma", [3], [1.0], close=[1.0]), TypeError, "got the close twice"),
        (lambda: zt.compute("Sma", [3], [1.0], period=3), TypeError, "multiple values for parameter 'period'"),
        (lambda: zt.compute("Sma", data=[1.0], periods=3), TypeError, "unexpected keyword argument 'periods'"),
        (lambda: zt.compute("Nope", [3], [1.0]), ValueError, "unknown indicator: Nope"),
    ],
)
def test_package_compute_refusals(call, error, message):
    with pytest.raises(error, match=re.escape(message)):
        call()


# Closes that reach the column runs' edge cases: "mixed" has huge values that make a running
# sum drift, runs of equal extremes and both zeros; "zeros" makes the zeros the extremes (the
# MidPoint tie rule) and gives flat windows (a Kama path length of 0); "largest" overflows the
# EMA seeds and mixes and takes the mid-point's halving side; "late fault" puts a NaN and an
# infinity past the batch loop's first chunk of closes, so the finite chunks before them run
# from the column and the rest row by row.
CLOSE_KINDS = {
    "mixed": lambda rng: rng.choice([1e16, -3e15, 0.0, -0.0, 2.0, -2.0, rng.random()]),
    "zeros": lambda rng: rng.choice([0.0, -0.0, 0.0, -0.0, 1.0, -1.0]),
    "largest": lambda rng: rng.choice([1.7e308, -1.7e308, 9e307, -9e307, 1.0]),
    "late fault": lambda rng: rng.random(),
}


@pytest.mark.parametrize("name, params", [("Sma", (1,)), ("Sma", (5,)), ("Wma", (1,)), ("Wma", (4,)),
                                          ("Kama", (1, 2, 30)), ("Kama", (4, 2, 30)), ("Kama", (10, 2, 30)),
                                          ("MidPoint", (1,)), ("MidPoint", (5,)), ("MidPoint", (14,)),
                                          ("Trima", (1,)), ("Trima", (6,)), ("Dema", (1,)), ("Tema", (3,)),
                                          ("T3", (2, 0.7))])
@pytest.mark.parametrize("length", [0, 3, 4, 5, 6, 700, 9000, 40000])
@pytest.mark.parametrize("kind", sorted(CLOSE_KINDS))
def test_closes_read_from_the_column_equal_streaming(name, params, length, kind):
    # These members read their window from the column while the closes are finite: the
    # answers stay those of streaming bit for bit, through the first window, the blocks and
    # lanes of a run, and the chunks of the batch loop.
    rng = random.Random(sum(params) * 1000 + length)
    closes = [CLOSE_KINDS[kind](rng) for _ in range(length)]
    if kind == "late fault" and length > 35000:
        closes[33000], closes[35000] = math.nan, math.inf
    indicator = Indicator(name, params)
    streamed = [indicator.update(x) for x in closes]
    assert mismatches(streamed, compute(name, params, array.array("d", closes))) == []
