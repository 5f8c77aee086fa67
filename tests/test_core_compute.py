"""compute(): one indicator over whole columns, equal bit for bit to feeding the rows one by one."""

import array
import math
import random
import struct

import pytest

from _zentak_core import Indicator, Values, compute, indicator_names

# Parameter lists tried in order until the factory builds the name; the factory ignores
# values beyond a name's own parameters.
CANDIDATE_PARAMS = [(), (5,), (4, 0.7), (5, 2, 30), (9, 0.85, 6), (7, 50, 2), (0.5, 0.3), (9, 5), (5, 9, 4)]

# Texts of the factory for names it knows but does not build (yet).
NOT_BUILT = ("unknown indicator: ", "an input this library does not provide yet")


def built_indicators():
    """(name, params) for every name the factory builds, found through the factory itself."""
    found, unparametrised = [], []
    for name in indicator_names():
        errors = []
        for params in CANDIDATE_PARAMS:
            try:
                Indicator(name, params)
            except ValueError as error:
                errors.append(str(error))
                continue
            found.append((name, params))
            break
        else:
            if not any(text in e for e in errors for text in NOT_BUILT):
                unparametrised.append(name)
    return found, unparametrised


BUILT, UNPARAMETRISED = built_indicators()


def test_every_built_name_is_covered():
    assert UNPARAMETRISED == [], "add parameters for these names to CANDIDATE_PARAMS"
    assert {"Sma", "Ema", "Kama", "EstimatedLeverageRatio"} <= {name for name, _ in BUILT}


def random_bars(seed, count):
    """Valid OHLCV bars on a random walk, with refused rows sprinkled in: non-finite
    prices, a high below the low, a negative volume, and gaps in the reference."""
    rng = random.Random(seed)
    columns = {key: [] for key in ("open", "high", "low", "close", "volume", "timestamp", "reference")}
    x = 100.0
    for i in range(count):
        o, x = x, max(1e-3, x + rng.gauss(0.0, 1.0))
        high = max(o, x) + rng.random()
        low = max(1e-4, min(o, x) - rng.random())
        row = {"open": o, "high": high, "low": low, "close": x, "volume": rng.uniform(0.0, 5.0),
               "timestamp": 1_700_000_000_000 + 60_000 * i, "reference": rng.uniform(0.5, 2.0)}
        fault = rng.random()
        if fault < 0.02:
            row["close"] = rng.choice([math.nan, math.inf, -math.inf])
        elif fault < 0.03:
            row["high"], row["low"] = row["low"], row["high"] + 1.0
        elif fault < 0.04:
            row["volume"] = -1.0
        elif fault < 0.05:
            row["reference"] = math.nan
        for key, value in row.items():
            columns[key].append(value)
    return columns


def as_buffers(columns):
    return {key: array.array("q" if key == "timestamp" else "d", values) for key, values in columns.items()}


def same_bits(streamed, batch):
    """None is NaN in a batch; anything else must be the identical double (so -0.0 != 0.0)."""
    if streamed is None or math.isnan(streamed):
        return math.isnan(batch)
    return struct.pack("<d", streamed) == struct.pack("<d", batch)


def mismatches(streamed, batch):
    return [i for i, (s, b) in enumerate(zip(streamed, batch)) if not same_bits(s, b)]


def streamed_components(indicator, feed_one, rows):
    """Each row's answer from `feed_one`, and each component of a multi-output member
    (its outputs() after a row it answered, None otherwise), keyed by output name."""
    answers, components = [], {name: [] for name in indicator.output_names}
    for row in rows:
        answer = feed_one(row)
        answers.append(answer)
        outputs = dict(indicator.outputs())
        for name in components:
            components[name].append(outputs[name] if answer is not None and outputs else None)
    return answers, components


def assert_batch_matches(batch, answers, components):
    if isinstance(batch, dict):
        assert list(batch) == list(components)
        for name, values in batch.items():
            assert len(values) == len(answers)
            assert mismatches(components[name], values) == [], name
        batch = next(iter(batch.values()))
    assert len(batch) == len(answers)
    assert mismatches(answers, batch) == []


@pytest.mark.parametrize("name, params", BUILT, ids=[name for name, _ in BUILT])
def test_batch_equals_streaming_bar_by_bar(name, params):
    columns = random_bars(seed=len(name), count=600)
    buffers = as_buffers(columns)

    indicator = Indicator(name, params)
    rows = zip(*(columns[k] for k in ("open", "high", "low", "close", "volume", "timestamp", "reference")))
    answers, components = streamed_components(
        indicator, lambda row: indicator.update_bar(*row[:6], reference=row[6]), rows)
    assert_batch_matches(compute(name, params, buffers.pop("close"), **buffers), answers, components)

    # A close column alone is fed as update(value) feeds it.
    indicator = Indicator(name, params)
    answers, components = streamed_components(indicator, indicator.update, columns["close"])
    assert_batch_matches(compute(name, params, array.array("d", columns["close"])), answers, components)


def test_missing_columns_default_to_the_close_and_zero():
    columns = random_bars(seed=3, count=200)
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
