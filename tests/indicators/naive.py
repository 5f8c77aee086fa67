"""Building blocks of the naive references in the family tests: a member fed a series or bars,
the windows of a series, sums and quantiles in a fixed order, an exactly rounded fused
multiply-add, the seeded exponential average, and the true range with its Wilder average."""

import math
from collections import deque
from fractions import Fraction

import pytest

from _zentak_core import Indicator

MAX_PERIOD = 2**24
TOO_LONG = "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"


def run(name, params, values):
    indicator = Indicator(name, params)
    return [indicator.update(x) for x in values]


def run_bars(name, params, bars):
    """Per bar (open, high, low, close, volume, timestamp): None, or the tuple of the answer's
    components, a one-tuple for a single output; update answers the first component."""
    indicator = Indicator(name, params)
    out = []
    for bar in bars:
        answer = indicator.update_bar(*bar)
        if answer is None:
            out.append(None)
            continue
        outputs = indicator.outputs()
        assert not outputs or outputs[0][1] == answer  # update answers the first component
        out.append(tuple(v for _, v in outputs) if outputs else (answer,))
    return out


def assert_components_close(got, want, rel=1e-9):
    """The same bars answered, every component within a relative tolerance (or as much near 0),
    for a reference that sums or orders its operations otherwise than the member."""
    assert [g is None for g in got] == [w is None for w in want]
    flat_got = [x for g in got if g is not None for x in g]
    flat_want = [x for w in want if w is not None for x in w]
    assert flat_got == pytest.approx(flat_want, rel=rel, abs=rel)


def ids(table):
    """Test ids of a table whose rows begin with a name and its parameters."""
    return [f"{name}{params}" for name, params, *_ in table]


def first_answer(values):
    """The 1-based input of the first answer."""
    return next(i for i, v in enumerate(values, 1) if v is not None)


def windows(values, n):
    """Each input's window of the last n values, oldest first; None until n were seen."""
    window = deque(maxlen=n)
    for x in values:
        window.append(x)
        yield list(window) if len(window) == n else None


def per_window(figure, n):
    """A reference that answers figure(window) once the window is full."""
    return lambda values: [None if w is None else figure(w) for w in windows(values, n)]


def total(values):
    """The sum oldest first from 0.0, as the members add."""
    s = 0.0
    for v in values:
        s += v
    return s


def quantile(sorted_values, q):
    """Linear interpolation between closest ranks."""
    m = len(sorted_values)
    if m == 1:
        return sorted_values[0]
    h = (m - 1) * q
    i = math.floor(h)
    if i >= m - 1:
        return sorted_values[-1]
    return sorted_values[i] + (sorted_values[i + 1] - sorted_values[i]) * (h - i)


def fma(a, b, c):
    """a·b + c rounded once, as a fused multiply-add rounds it."""
    return float(Fraction(a) * Fraction(b) + Fraction(c))


def seeded(values, n, move):
    """A smoother seeded with the mean of its first n inputs (summed in arrival order), then
    moved by move(x, value); None values are skipped and answered with None."""
    out, seed, value = [], 0.0, None
    count = 0
    for x in values:
        if x is None:
            out.append(None)
        elif value is None:
            seed += x
            count += 1
            value = seed / n if count == n else None
            out.append(value)
        else:
            value = move(x, value)
            out.append(value)
    return out


def ema(values, n):
    """The exponential average seeded with the mean of the first n values; its fused step is
    rounded once, exactly."""
    alpha = 2 / (n + 1)
    return seeded(values, n, lambda x, e: fma(alpha, x, (1 - alpha) * e))


# Large values between small ones: a plain running sum over a short window of them leaves a
# residue once they have left it.
SWINGS = [0.1, 100000.1, 200000.3, 0.7]


def running_sum(values, n):
    """The plain running sum of the last n values, never recomputed."""
    s = 0.0
    for i, x in enumerate(values):
        s = x + (s - values[i - n]) if i >= n else x + s
    return s


def refusal(name, params):
    """The factory's message for parameters it refuses."""
    try:
        Indicator(name, params)
    except ValueError as error:
        return str(error)
    raise AssertionError(f"{name}{tuple(params)} was built")


def true_ranges(bars):
    out, previous = [], None
    for _, h, l, c, *_ in bars:
        out.append(h - l if previous is None else max(h - l, abs(h - previous), abs(l - previous)))
        previous = c
    return out


def atr(bars, n):
    out, seed, value = [], [], None
    for x in true_ranges(bars):
        if value is None:
            seed.append(x)
            value = sum(seed) / n if len(seed) == n else None
        else:
            value = fma(value, n - 1, x) * (1 / n)
        out.append(value)
    return out
