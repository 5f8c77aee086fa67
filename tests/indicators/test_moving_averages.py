"""Moving averages against small naive implementations written here, and hand-worked cases.

The naive references sum in their own order, so streamed values are compared with a relative
tolerance; cases whose arithmetic is fixed (recompute points, hand values) compare exactly.
"""

import math
import statistics
from collections import deque

import pytest

from _zentak_core import Indicator

from walks import random_walk


def assert_close(got, want, rel):
    """Same answers where None, and values within `rel` of each other elsewhere."""
    assert [g is None for g in got] == [w is None for w in want]
    assert [g for g in got if g is not None] == pytest.approx([w for w in want if w is not None], rel=rel, abs=1e-9)


def run(name, params, values):
    indicator = Indicator(name, params)
    return [indicator.update(x) for x in values]


def windows(values, n):
    window = deque(maxlen=n)
    for x in values:
        window.append(x)
        yield list(window) if len(window) == n else None


def sma(values, n):
    return [None if w is None else math.fsum(w) / n for w in windows(values, n)]


def wma(values, n):
    weights = range(1, n + 1)
    return [
        None if w is None else math.fsum(k * x for k, x in zip(weights, w)) / (n * (n + 1) / 2)
        for w in windows(values, n)
    ]


def seeded(values, n, step):
    """Mean of the first n values, then value = step(x, value)."""
    out, value = [], None
    for i, x in enumerate(values):
        if i + 1 < n:
            out.append(None)
            continue
        value = math.fsum(values[:n]) / n if i + 1 == n else step(x, value)
        out.append(value)
    return out


def ema(values, n):
    a = 2 / (n + 1)
    return seeded(values, n, lambda x, v: a * x + (1 - a) * v)


def smma(values, n):
    return seeded(values, n, lambda x, v: (x + (n - 1) * v) / n)


def chain(values, n, stages):
    """EMA stages in series, each fed only with its predecessor's values."""
    outs, feed = [], values
    for _ in range(stages):
        idx = [i for i, x in enumerate(feed) if x is not None]
        stage = ema([feed[i] for i in idx], n)
        out = [None] * len(values)
        for i, v in zip(idx, stage):
            out[i] = v
        outs.append(out)
        feed = out
    return outs


def combine(stages, mix):
    return [None if s[-1] is None else mix(*s) for s in zip(*stages)]


def trima(values, n):
    inner = [v for v in sma(values, n - n // 2)]
    idx = [i for i, v in enumerate(inner) if v is not None]
    outer = sma([inner[i] for i in idx], n // 2 + 1)
    out = [None] * len(values)
    for i, v in zip(idx, outer):
        out[i] = v
    return out


def hull(values, n, average):
    h, s = max(n // 2, 1), max(math.floor(math.sqrt(n) + 0.5), 1)
    diffs = [None if b is None else 2 * a - b for a, b in zip(average(values, h), average(values, n))]
    idx = [i for i, d in enumerate(diffs) if d is not None]
    out = [None] * len(values)
    for i, v in zip(idx, average([diffs[i] for i in idx], s)):
        out[i] = v
    return out


def zlema(values, n):
    lag = (n - 1) // 2
    y = [2 * x - values[i - lag] for i, x in enumerate(values) if i >= lag]
    return [None] * lag + ema(y, n)


def kama(values, er_period, fast, slow):
    fast_sc, slow_sc = 2 / (fast + 1), 2 / (slow + 1)
    out, prev = [], None
    for w in windows(values, er_period + 1):
        if w is None:
            out.append(None)
            continue
        vol = sum(abs(b - a) for a, b in zip(w, w[1:]))
        er = abs(w[-1] - w[0]) / vol if vol else 0.0
        sc = ((fast_sc - slow_sc) * er + slow_sc) ** 2
        prev = w[0] if prev is None else prev
        prev = prev + sc * (w[-1] - prev)
        out.append(prev)
    return out


def alma(values, n, offset, sigma):
    m, c = offset * (n - 1), 2 * (n / sigma) ** 2
    raw = [math.exp(-((i - m) ** 2) / c) for i in range(n)]
    return [None if w is None else sum(r * x for r, x in zip(raw, w)) / sum(raw) for w in windows(values, n)]


def sine_weighted(values, n):
    weights = [math.sin((i + 1) * math.pi / (n + 1)) for i in range(n)]
    return [None if w is None else sum(a * x for a, x in zip(weights, w)) / sum(weights) for w in windows(values, n)]


def jma(values, n, phase, power):
    beta = 0.45 * (n - 1) / (0.45 * (n - 1) + 2)
    alpha = beta**power
    ratio = min(max(phase / 100 + 1.5, 0.5), 2.5)
    out, e0, e1, e2, j = [], None, 0.0, 0.0, None
    for x in values:
        if e0 is None:
            e0 = j = x
        else:
            e0 = (1 - alpha) * x + alpha * e0
            e1 = (x - e0) * (1 - beta) + beta * e1
            e2 = (ratio * e1 + e0 - j) * (1 - alpha) ** 2 + alpha**2 * e2
            j += e2
        out.append(j)
    return out


def frama(values, n):
    out, prev = [], None
    for w in windows(values, n):
        if w is None:
            out.append(None)
            continue
        half = n // 2
        r1 = (max(w[:half]) - min(w[:half])) / half
        r2 = (max(w[half:]) - min(w[half:])) / half
        r3 = (max(w) - min(w)) / n
        alpha = 0.01
        if r1 > 0 and r2 > 0 and r3 > 0:
            dim = (math.log(r1 + r2) - math.log(r3)) / math.log(2)
            alpha = min(max(math.exp(-4.6 * (dim - 1)), 0.01), 1.0)
        prev = w[-1] if prev is None else prev
        prev = alpha * w[-1] + (1 - alpha) * prev
        out.append(prev)
    return out


def cmo(values, n):
    changes = [b - a for a, b in zip(values, values[1:])]
    out = [None]
    for w in windows(changes, n):
        if w is None:
            out.append(None)
            continue
        up, down = sum(c for c in w if c > 0), sum(-c for c in w if c < 0)
        out.append(100 * (up - down) / (up + down) if up + down else 0.0)
    return out


def vidya(values, p, q):
    a, out, prev = 2 / (p + 1), [], None
    for x, c in zip(values, cmo(values, q)):
        if c is None:
            out.append(None)
            continue
        k = abs(c) / 100 * a
        prev = x if prev is None else prev
        prev = k * x + (1 - k) * prev
        out.append(prev)
    return out


def mcginley(values, n):
    return seeded(values, n, lambda x, md: md + (x - md) / (0.6 * n * (x / md) ** 4) if x > 0 and md > 0 else md)


def geometric(values, n):
    return [None if w is None else math.exp(math.fsum(map(math.log, w)) / n) for w in windows(values, n)]


def holt_winters(values, alpha, beta):
    out, level, trend = [None], values[1], values[1] - values[0]
    out.append(level + trend)
    for x in values[2:]:
        new_level = alpha * x + (1 - alpha) * (level + trend)
        trend = beta * (new_level - level) + (1 - beta) * trend
        level = new_level
        out.append(level + trend)
    return out


REFERENCES = [
    ("Sma", (7,), lambda v: sma(v, 7)),
    ("Ema", (7,), lambda v: ema(v, 7)),
    ("Wma", (7,), lambda v: wma(v, 7)),
    ("Smma", (7,), lambda v: smma(v, 7)),
    ("Dema", (5,), lambda v: combine(chain(v, 5, 2), lambda a, b: 2 * a - b)),
    ("Tema", (4,), lambda v: combine(chain(v, 4, 3), lambda a, b, c: 3 * a - 3 * b + c)),
    ("GeneralizedDema", (5, 0.3), lambda v: combine(chain(v, 5, 2), lambda a, b: 1.3 * a - 0.3 * b)),
    (
        "T3",
        (3, 0.7),
        lambda v: combine(
            chain(v, 3, 6),
            lambda _1, _2, e3, e4, e5, e6: -(0.7**3) * e6
            + (3 * 0.7**2 + 3 * 0.7**3) * e5
            + (-6 * 0.7**2 - 3 * 0.7 - 3 * 0.7**3) * e4
            + (1 + 3 * 0.7 + 0.7**3 + 3 * 0.7**2) * e3,
        ),
    ),
    ("Trima", (7,), lambda v: trima(v, 7)),
    ("Hma", (10,), lambda v: hull(v, 10, wma)),
    ("Ehma", (10,), lambda v: hull(v, 10, ema)),
    ("Zlema", (8,), lambda v: zlema(v, 8)),
    ("Kama", (10, 2, 30), lambda v: kama(v, 10, 2, 30)),
    ("Alma", (9, 0.85, 6), lambda v: alma(v, 9, 0.85, 6)),
    ("SineWeightedMa", (6,), lambda v: sine_weighted(v, 6)),
    ("Jma", (7, 50, 2), lambda v: jma(v, 7, 50, 2)),
    ("Jma", (7, -300, 4), lambda v: jma(v, 7, -300, 4)),
    ("Frama", (10,), lambda v: frama(v, 10)),
    ("Cmo", (9,), lambda v: cmo(v, 9)),
    ("Vidya", (9, 5), lambda v: vidya(v, 9, 5)),
    ("McGinleyDynamic", (6,), lambda v: mcginley(v, 6)),
    ("GeometricMa", (6,), lambda v: geometric(v, 6)),
    ("MedianMa", (6,), lambda v: [None if w is None else statistics.median(w) for w in windows(v, 6)]),
    ("MedianMa", (5,), lambda v: [None if w is None else statistics.median(w) for w in windows(v, 5)]),
    ("MidPoint", (6,), lambda v: [None if w is None else (max(w) + min(w)) / 2 for w in windows(v, 6)]),
    ("HoltWinters", (0.4, 0.2), lambda v: holt_winters(v, 0.4, 0.2)),
]


@pytest.mark.parametrize("name, params, reference", REFERENCES, ids=[f"{r[0]}{r[1]}" for r in REFERENCES])
def test_matches_naive_reference(name, params, reference):
    values = random_walk(11, 400)
    assert_close(run(name, params, values), reference(values), rel=1e-9)


@pytest.mark.parametrize(
    "name, params, warmup",
    [
        ("Dema", (3,), 5),
        ("Tema", (3,), 7),
        ("T3", (2, 0.7), 7),
        ("GeneralizedDema", (3, 0.5), 5),
        ("Hma", (4,), 5),
        ("Hma", (2,), 2),
        ("Ehma", (4,), 5),
        ("Ehma", (1,), 1),
        ("Trima", (5,), 5),
        ("Zlema", (6,), 8),
        ("Kama", (10, 2, 30), 11),
        ("Vidya", (9, 5), 6),
        ("Cmo", (4,), 5),
        ("Jma", (30, 0, 1), 1),
        ("HoltWinters", (1, 1), 2),
    ],
)
def test_declared_warmup(name, params, warmup):
    assert Indicator(name, params).warmup_period == warmup


@pytest.mark.parametrize("name", ["Sma", "Ema", "Wma", "Smma", "MedianMa", "MidPoint", "Trima", "Hma"])
def test_period_one_returns_each_input(name):
    values = [3.5, -2.0, 7.25, 0.0, 1e6]
    assert run(name, (1,), values) == values


@pytest.mark.parametrize(
    "name, params, values, expected",
    [
        # SMA(2): 1.5 2.5 3.5 4.5, then SMA(3) of those.
        ("Trima", (4,), [1, 2, 3, 4, 5], [None, None, None, 2.5, 3.5]),
        ("HoltWinters", (0.5, 0.5), [1, 2], [None, 3.0]),
        ("Jma", (14, 100, 3), [42.5], [42.5]),
        ("MedianMa", (4,), [1, 2, 3, 4], [None, None, None, 2.5]),
        ("Kama", (3, 2, 30), [5, 5, 5, 5, 5], [None, None, None, 5.0, 5.0]),
        # A straight line: efficiency 1, sc = (2/3)^2; the first prev is the oldest value.
        ("Kama", (2, 2, 30), [0, 3, 6], [None, None, 6 * 4 / 9]),
        # Zero and negative values have no logarithm: skipped, window unchanged.
        ("GeometricMa", (2,), [2, 0, -1, 8, -0.0], [None, None, None, 4.0, None]),
        ("Cmo", (2,), [1, 2, 3, 2, 2, 2], [None, None, 100.0, 0.0, -100.0, 0.0]),
        ("MidPoint", (2,), [1e308, 1.7e308, -1.7e308], [None, 1.35e308, 0.0]),
        ("EstimatedLeverageRatio", (), [5.0], [None]),
    ],
)
def test_hand_worked_values(name, params, values, expected):
    assert_close(run(name, params, values), expected, rel=1e-15)


def test_sma_recomputes_its_sum_exactly_every_16_windows():
    # A huge value every fifth input makes a plain running sum lose the small ones (it
    # differs from a fresh sum at half of the checked points).
    n = 4
    values = [1e16 if i % 5 == 0 else 0.1 * (i % 7) + 0.3 for i in range(8 * 16 * n)]
    got = run("Sma", (n,), values)
    for k in range(16 * n, len(values) + 1, 16 * n):
        exact = -0.0
        for x in values[k - n : k]:
            exact += x
        assert got[k - 1] == exact / n


def test_wma_recomputes_its_sums_exactly_after_16_turns():
    n = 3
    values = [(1e16 if i % 2 else 3.3) + i for i in range(n + 16 * n * 3)]
    got = run("Wma", (n,), values)
    for k in range(n + 16 * n, len(values) + 1, 16 * n):
        exact = 0.0
        for weight, x in enumerate(values[k - n : k], 1):
            exact += weight * x
        assert got[k - 1] == exact / ((1 + n) * n * 0.5)


def test_median_orders_negative_zero_before_positive_zero():
    # Both zeros must leave the window one by one; a mix-up would trip an internal fault.
    values = [0.0, -0.0, -0.0, 0.0, 1.0, -0.0, 2.0, 0.0, 0.0]
    got = run("MedianMa", (3,), values)
    assert got[2:] == [statistics.median(values[i - 2 : i + 1]) for i in range(2, len(values))]


def test_nan_in_the_middle_is_as_if_absent():
    values = random_walk(5, 60)
    with_nan = values[:30] + [math.nan, math.inf] + values[30:]
    for name, params, _ in REFERENCES:
        got = run(name, params, with_nan)
        assert got[30:32] == [None, None]
        assert got[:30] + got[32:] == run(name, params, values)
