"""Building blocks of the naive references in the family tests: a member fed a series, the
windows of a series, and sums and quantiles in a fixed order."""

import math
from collections import deque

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
        assert not outputs or outputs[0][1] == answer
        out.append(tuple(v for _, v in outputs) if outputs else (answer,))
    return out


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


def refusal(name, params):
    """The factory's message for parameters it refuses."""
    try:
        Indicator(name, params)
    except ValueError as error:
        return str(error)
    raise AssertionError(f"{name}{tuple(params)} was built")
