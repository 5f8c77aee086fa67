"""compute(): its columns, its answers and its refusals. That it equals feeding the rows one
by one, bit for bit, is checked for every built name by the registry driver."""

import array
import math
import random
import struct

import pytest

from _zentak_core import Values, compute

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
