"""Bands, channels and stops against small naive implementations written here, hand-worked bars
for every stop's flip, and each member's construction errors.

References that follow a member's formula in its own order of operations compare exactly:
window extremes, quantiles, the average true range (its fused multiply-add computed exactly
with fractions), the exponential and Wilder averages, and the bands and stops built on them.
References that average a window afresh with math.fsum, or fit a line by the textbook centred
formula, where the member keeps running or shifted sums (or forms a fit's sums in another
order) compare with a relative tolerance.
"""

import math
from collections import deque

import pytest

from _zentak_core import Indicator, indicator_info, indicator_names

from naive import (assert_components_close, atr, first_answer, fma, ids, MAX_PERIOD, quantile, refusal,
                   run_bars, TOO_LONG, total, windows)
from walks import bar, flat, random_bars, sawtooth_bars, stepped_bars

BAR_SETS = {"walk": random_bars(31, 300), "grid": stepped_bars(32, 300), "runs": sawtooth_bars(300)}


# ---- naive references, one bar list in, one list of None or tuples out ----------------------


def closes(bars):
    return [b[3] for b in bars]


def per_window(figure, items, n):
    return [None if w is None else figure(w) for w in windows(items, n)]


def mean(w):
    return math.fsum(w) / len(w)


def mean_sigma(w):
    m = mean(w)
    return m, math.sqrt(math.fsum((x - m) ** 2 for x in w) / len(w))


def extremes(bars, n):
    return per_window(lambda w: (max(b[1] for b in w), min(b[2] for b in w)), bars, n)


def joined(*series):
    """Per bar: the tuple of every series' value, or None until all of them have one."""
    return [None if None in values else values for values in zip(*series)]


def around(centre, width):
    return (centre + width, centre, centre - width)


def bollinger(values, n, k):
    def bands(w):
        m, s = mean_sigma(w)
        return (m + k * s, m, m - k * s, s)

    return per_window(bands, values, n)


def double_bollinger(values, n, k_inner, k_outer):
    def bands(w):
        m, s = mean_sigma(w)
        return (m + k_outer * s, m + k_inner * s, m, m - k_inner * s, m - k_outer * s)

    return per_window(bands, values, n)


def ema(values, n):
    """Seeded with the plain mean of the first n values, then alpha·x + (1 − alpha)·value with
    one rounding."""
    a, out, seed, value = 2 / (n + 1), [], [], None
    for x in values:
        if value is None:
            seed.append(x)
            value = total(seed) / n if len(seed) == n else None
        else:
            value = fma(a, x, (1 - a) * value)
        out.append(value)
    return out


def wilder_average(values, n):
    out, seed, value = [], [], None
    for x in values:
        if value is None:
            seed.append(x)
            value = total(seed) / n if len(seed) == n else None
        else:
            value = (x + (n - 1) * value) / n
        out.append(value)
    return out


def atr_channel(bars, centre, n, multiplier):
    return [None if v is None else around(v[0], multiplier * v[1]) for v in joined(centre, atr(bars, n))]


def keltner(bars, e, a, multiplier):
    return atr_channel(bars, ema(closes(bars), e), a, multiplier)


def starc(bars, s, a, multiplier):
    return atr_channel(bars, per_window(mean, closes(bars), s), a, multiplier)


def atr_bands(bars, n, multiplier):
    return atr_channel(bars, closes(bars), n, multiplier)


def acceleration(bars, n, factor):
    raw = []
    for _, h, l, c, *_ in bars:
        t = 0.0 if h + l == 0 else (h - l) / (h + l)
        raw.append((h * fma(factor, t, 1.0), c, l * fma(-factor, t, 1.0)))
    return per_window(lambda w: tuple(mean([r[k] for r in w]) for k in range(3)), raw, n)


def ma_envelope(values, n, fraction):
    return per_window(lambda w: ((1 + fraction) * mean(w), mean(w), (1 - fraction) * mean(w)), values, n)


def donchian(bars, n):
    return [None if e is None else (e[0], (e[0] + e[1]) * 0.5, e[1]) for e in extremes(bars, n)]


def hurst_channel(bars, n, multiplier):
    return [None if v is None else around(v[0], (v[1][0] - v[1][1]) * multiplier)
            for v in joined(per_window(mean, closes(bars), n), extremes(bars, n))]


def line(w):
    """Least-squares line through w against 0 … n − 1: (slope, intercept) by the centred
    textbook formula."""
    n = len(w)
    c, m = (n - 1) / 2, mean(w)
    slope = math.fsum((i - c) * (y - m) for i, y in enumerate(w)) / math.fsum((i - c) ** 2 for i in range(n))
    return slope, m - slope * c


def projection(bars, n):
    def bands(w):
        highs, lows = [b[1] for b in w], [b[2] for b in w]
        up, down = line(highs)[0], line(lows)[0]
        upper = max(h + up * (n - 1 - i) for i, h in enumerate(highs))
        lower = min(x + down * (n - 1 - i) for i, x in enumerate(lows))
        return (upper, (upper + lower) * 0.5, lower)

    return per_window(bands, bars, n)


def residual_bands(values, n, k, lost):
    def bands(w):
        slope, intercept = line(w)
        squares = math.fsum((y - (intercept + slope * i)) ** 2 for i, y in enumerate(w))
        return around(intercept + slope * (n - 1), k * math.sqrt(squares / (n - lost)))

    return per_window(bands, values, n)


def quartiles(values, n):
    return per_window(lambda w: tuple(quantile(sorted(w), q) for q in (0.75, 0.5, 0.25)), values, n)


def median_channel(values, n, k):
    def bands(w):
        m = quantile(sorted(w), 0.5)
        return around(m, k * quantile(sorted(abs(x - m) for x in w), 0.5))

    return per_window(bands, values, n)


def bomar(values, n, coverage):
    def bands(w):
        g = mean(w)
        if g == 0:
            return (g, g, g)
        t = quantile(sorted(abs(x - g) / abs(g) for x in w), coverage)
        return around(g, abs(g) * t)

    return per_window(bands, values, n)


def fractal_chaos(bars, p):
    out, upper, lower = [], None, None
    for w in windows(bars, 2 * p + 1):
        if w is not None:
            centre, others = w[p], w[:p] + w[p + 1:]
            if all(centre[1] > b[1] for b in others):
                upper = centre[1]
            if all(centre[2] < b[2] for b in others):
                lower = centre[2]
        out.append(None if w is None or upper is None or lower is None else (upper, lower))
    return out


def ttm_squeeze(bars, n, k_bollinger, k_keltner):
    out, deviations = [], deque(maxlen=n)
    parts = joined(bollinger(closes(bars), n, k_bollinger), per_window(mean, closes(bars), n), atr(bars, n),
                   extremes(bars, n))
    for (*_, c, _, _), part in zip(bars, parts):
        if part is None:
            out.append(None)
            continue
        (upper, _, lower, _), sma, a, (hi, lo) = part
        deviations.append(c - ((hi + lo) * 0.5 + sma) * 0.5)
        if len(deviations) < n:
            out.append(None)
            continue
        slope, intercept = line(list(deviations))
        inside = sma - k_keltner * a <= lower and upper <= sma + k_keltner * a
        out.append((1.0 if inside else 0.0, intercept + slope * (n - 1)))
    return out


def over_atr(bars, n, step):
    """step(close, ATR) on every bar once the average true range exists, None before it."""
    return [None if a is None else step(c, a) for c, a in zip(closes(bars), atr(bars, n))]


def atr_trailing_stop(bars, n, multiplier):
    stop, previous = None, None

    def step(c, a):
        nonlocal stop, previous
        d = multiplier * a
        if stop is None:
            stop = c - d
        elif c > stop:
            stop = max(c - d, stop) if previous > stop else c - d
        else:
            stop = min(c + d, stop) if c < stop and previous < stop else c + d
        previous = c
        return (stop,)

    return over_atr(bars, n, step)


def atr_ratchet(bars, n, k, r):
    stop, direction = None, None

    def step(c, a):
        nonlocal stop, direction
        if direction is None:
            direction, stop = 1.0, c - k * a
        elif direction > 0:
            stop = stop + r * a
            if c < stop:
                direction, stop = -1.0, c + k * a
        else:
            stop = stop - r * a
            if c > stop:
                direction, stop = 1.0, c - k * a
        return (stop, direction)

    return over_atr(bars, n, step)


def chandelier(bars, n, multiplier):
    return [None if v is None else (v[0][0] - multiplier * v[1], v[0][1] + multiplier * v[1])
            for v in joined(extremes(bars, n), atr(bars, n))]


def chande_kroll(bars, p, x, q):
    first = [None if v is None else (v[0][0] - x * v[1], v[0][1] + x * v[1])
             for v in joined(extremes(bars, p), atr(bars, p))]
    out, seen = [], []
    for stops in first:
        if stops is not None:
            seen.append(stops)
        ready = stops is not None and len(seen) >= q
        out.append((min(s[1] for s in seen[-q:]), max(s[0] for s in seen[-q:])) if ready else None)
    return out


def donchian_stop(bars, n):
    return [None if e is None else (e[1], e[0]) for e in extremes(bars, n)]


def flip(direction, stop, c, below, above):
    """One bar of a flipping stop: while long it rises to `below` at most and a close under it
    turns short at `above`; while short it falls to `above` at most and a close over it turns
    long at `below`. Answers the new (direction, stop)."""
    if direction > 0:
        stop = max(stop, below)
        return (-1.0, above) if c < stop else (1.0, stop)
    stop = min(stop, above)
    return (1.0, below) if c > stop else (-1.0, stop)


def kase_dev_stop(bars, n, multiplier):
    out, ranges, direction = [None], deque(maxlen=n), None
    for (_, ph, pl, *_), (_, h, l, c, *_) in zip(bars, bars[1:]):
        ranges.append(max(h, ph) - min(l, pl))
        if len(ranges) < n:
            out.append(None)
            continue
        m, s = mean_sigma(ranges)
        dev = m + multiplier * s
        if direction is None:
            direction, extreme, stop = 1.0, h, h - dev
        elif direction > 0:
            extreme = max(extreme, h)
            direction, stop = flip(direction, stop, c, extreme - dev, l + dev)
            extreme = l if direction < 0 else extreme
        else:
            extreme = min(extreme, l)
            direction, stop = flip(direction, stop, c, h - dev, extreme + dev)
            extreme = h if direction > 0 else extreme
        out.append((stop, direction))
    return out


def elder_safe_zone(bars, n, multiplier):
    def average(w):
        positive = [x for x in w if x > 0]
        return math.fsum(positive) / len(positive) if positive else 0.0

    out, downs, ups, direction = [None], deque(maxlen=n), deque(maxlen=n), None
    for (_, ph, pl, *_), (_, h, l, c, *_) in zip(bars, bars[1:]):
        downs.append(max(pl - l, 0.0))
        ups.append(max(h - ph, 0.0))
        if len(downs) < n:
            out.append(None)
            continue
        below, above = l - multiplier * average(downs), h + multiplier * average(ups)
        if direction is None:
            direction, stop = 1.0, below
        else:
            direction, stop = flip(direction, stop, c, below, above)
        out.append((stop, direction))
    return out


def modified_ma_stop(bars, n):
    out, direction = [], None
    for c, ma in zip(closes(bars), wilder_average(closes(bars), n)):
        if ma is None:
            out.append(None)
            continue
        if direction is None:
            direction, stop = (1.0 if ma <= c else -1.0), ma
        else:
            direction, stop = flip(direction, stop, c, ma, ma)
        out.append((stop, direction))
    return out


def volty_stop(bars, n, multiplier):
    reference, long_ = None, True

    def step(c, a):
        nonlocal reference, long_
        d = multiplier * a
        if reference is None:
            reference = c
            return (c - d,)
        if long_ and c < reference - d:
            long_, reference = False, c
            return (c + d,)
        if not long_ and c > reference + d:
            long_, reference = True, c
            return (c - d,)
        reference = max(reference, c) if long_ else min(reference, c)
        return (reference - d if long_ else reference + d,)

    return over_atr(bars, n, step)


def yoyo_exit(bars, n, multiplier):
    level, in_trade = None, True

    def step(c, a):
        nonlocal level, in_trade
        d = multiplier * a
        if level is None:
            level = c - d
        elif in_trade:
            if c < level:
                in_trade = False
            else:
                level = max(level, c - d)
        elif c > level + d:
            in_trade, level = True, c - d
        return (level,)

    return over_atr(bars, n, step)


def nrtr(bars, percentage):
    p, out, direction = percentage / 100, [], None
    for c in closes(bars):
        if direction is None:
            direction, extreme, stop = 1.0, c, (1 - p) * c
        elif direction > 0:
            extreme = max(extreme, c)
            stop = (1 - p) * extreme
            if c < stop:
                direction, extreme, stop = -1.0, c, (1 + p) * c
        else:
            extreme = min(extreme, c)
            stop = (1 + p) * extreme
            if c > stop:
                direction, extreme, stop = 1.0, c, (1 - p) * c
        out.append((stop, direction))
    return out


def time_based_stop(bars, period):
    return [(min(i / period, 1.0),) for i in range(1, len(bars) + 1)]


def hi_lo_activator(bars, n):
    averages = per_window(lambda w: (mean([b[1] for b in w]), mean([b[2] for b in w])), bars, n)
    out, up = [None], True
    for c, previous in zip(closes(bars)[1:], averages):
        if previous is None:
            out.append(None)
            continue
        high, low = previous
        if c > high:
            up = True
        elif c < low:
            up = False
        out.append((low if up else high,))
    return out


EXACT = [
    ("Keltner", (20, 10, 2.0), lambda b: keltner(b, 20, 10, 2.0)),
    ("Keltner", (3, 14, 1.5), lambda b: keltner(b, 3, 14, 1.5)),
    ("AtrBands", (14, 2.0), lambda b: atr_bands(b, 14, 2.0)),
    ("Donchian", (20,), lambda b: donchian(b, 20)),
    ("Donchian", (1,), lambda b: donchian(b, 1)),
    ("QuartileBands", (20,), lambda b: quartiles(closes(b), 20)),
    ("QuartileBands", (1,), lambda b: quartiles(closes(b), 1)),
    ("MedianChannel", (20, 2.0), lambda b: median_channel(closes(b), 20, 2.0)),
    ("MedianChannel", (7, 1.5), lambda b: median_channel(closes(b), 7, 1.5)),
    ("MedianChannel", (64, 1.0), lambda b: median_channel(closes(b), 64, 1.0)),
    ("FractalChaosBands", (2,), lambda b: fractal_chaos(b, 2)),
    ("FractalChaosBands", (5,), lambda b: fractal_chaos(b, 5)),
    ("AtrTrailingStop", (14, 3.0), lambda b: atr_trailing_stop(b, 14, 3.0)),
    ("AtrTrailingStop", (3, 0.5), lambda b: atr_trailing_stop(b, 3, 0.5)),
    ("AtrRatchet", (14, 3.0, 0.05), lambda b: atr_ratchet(b, 14, 3.0, 0.05)),
    ("AtrRatchet", (5, 1.0, 0.2), lambda b: atr_ratchet(b, 5, 1.0, 0.2)),
    ("ChandelierExit", (22, 3.0), lambda b: chandelier(b, 22, 3.0)),
    ("ChandeKrollStop", (10, 1.0, 9), lambda b: chande_kroll(b, 10, 1.0, 9)),
    ("ChandeKrollStop", (5, 2.0, 1), lambda b: chande_kroll(b, 5, 2.0, 1)),
    ("DonchianStop", (10,), lambda b: donchian_stop(b, 10)),
    ("ModifiedMaStop", (10,), lambda b: modified_ma_stop(b, 10)),
    ("ModifiedMaStop", (2,), lambda b: modified_ma_stop(b, 2)),
    ("VoltyStop", (10, 2.0), lambda b: volty_stop(b, 10, 2.0)),
    ("VoltyStop", (3, 1.0), lambda b: volty_stop(b, 3, 1.0)),
    ("YoyoExit", (10, 2.0), lambda b: yoyo_exit(b, 10, 2.0)),
    ("YoyoExit", (3, 1.0), lambda b: yoyo_exit(b, 3, 1.0)),
    ("Nrtr", (2.0,), lambda b: nrtr(b, 2.0)),
    ("Nrtr", (0.5,), lambda b: nrtr(b, 0.5)),
    ("TimeBasedStop", (7,), lambda b: time_based_stop(b, 7)),
]

CLOSE = [
    ("BollingerBands", (20, 2.0), lambda b: bollinger(closes(b), 20, 2.0)),
    ("BollingerBands", (1, 2.0), lambda b: bollinger(closes(b), 1, 2.0)),
    ("DoubleBollinger", (20, 1.0, 2.0), lambda b: double_bollinger(closes(b), 20, 1.0, 2.0)),
    ("StarcBands", (6, 15, 2.0), lambda b: starc(b, 6, 15, 2.0)),
    ("AccelerationBands", (20, 4.0), lambda b: acceleration(b, 20, 4.0)),
    ("MaEnvelope", (20, 0.025), lambda b: ma_envelope(closes(b), 20, 0.025)),
    ("HurstChannel", (10, 1.5), lambda b: hurst_channel(b, 10, 1.5)),
    ("ProjectionBands", (14,), lambda b: projection(b, 14)),
    ("ProjectionBands", (2,), lambda b: projection(b, 2)),
    ("StandardErrorBands", (21, 2.0), lambda b: residual_bands(closes(b), 21, 2.0, 2)),
    ("StandardErrorBands", (3, 1.0), lambda b: residual_bands(closes(b), 3, 1.0, 2)),
    ("LinRegChannel", (20, 2.0), lambda b: residual_bands(closes(b), 20, 2.0, 0)),
    ("LinRegChannel", (2, 1.0), lambda b: residual_bands(closes(b), 2, 1.0, 0)),
    ("BomarBands", (20, 0.9), lambda b: bomar(closes(b), 20, 0.9)),
    ("BomarBands", (5, 1.0), lambda b: bomar(closes(b), 5, 1.0)),
    ("BomarBands", (61, 0.37), lambda b: bomar(closes(b), 61, 0.37)),
    ("TtmSqueeze", (20, 2.0, 1.5), lambda b: ttm_squeeze(b, 20, 2.0, 1.5)),
    ("TtmSqueeze", (2, 1.0, 1.0), lambda b: ttm_squeeze(b, 2, 1.0, 1.0)),
    ("KaseDevStop", (10, 2.0), lambda b: kase_dev_stop(b, 10, 2.0)),
    ("KaseDevStop", (2, 1.0), lambda b: kase_dev_stop(b, 2, 1.0)),
    ("ElderSafeZone", (10, 2.5), lambda b: elder_safe_zone(b, 10, 2.5)),
    ("ElderSafeZone", (1, 1.0), lambda b: elder_safe_zone(b, 1, 1.0)),
    ("HiLoActivator", (3,), lambda b: hi_lo_activator(b, 3)),
    ("HiLoActivator", (1,), lambda b: hi_lo_activator(b, 1)),
]


@pytest.mark.parametrize("bars", BAR_SETS.values(), ids=BAR_SETS.keys())
@pytest.mark.parametrize("name, params, reference", EXACT, ids=ids(EXACT))
def test_exact_against_a_naive_reference(name, params, reference, bars):
    got, want = run_bars(name, params, bars), reference(bars)
    assert got == want
    if name != "FractalChaosBands":  # it waits for a fractal on either side, see below
        assert first_answer(got) == Indicator(name, params).warmup_period


@pytest.mark.parametrize("bars", BAR_SETS.values(), ids=BAR_SETS.keys())
@pytest.mark.parametrize("name, params, reference", CLOSE, ids=ids(CLOSE))
def test_close_to_a_naive_reference(name, params, reference, bars):
    got = run_bars(name, params, bars)
    assert_components_close(got, reference(bars))
    assert first_answer(got) == Indicator(name, params).warmup_period


# ---- hand-worked bars: the components in order, and each stop's flip ------------------------


def test_bollinger_lists_upper_middle_lower_stddev_and_the_alias_builds_the_same():
    bands, alias = Indicator("BollingerBands", [5, 2]), Indicator("Bollinger", [5, 2])
    # Mean 3 and population variance (4 + 1 + 0 + 1 + 4)/5 = 2.
    answers = [bands.update(x) for x in (1, 2, 3, 4, 5)]
    assert answers == [None] * 4 + [3 + 2 * math.sqrt(2)]
    assert bands.outputs() == [("upper", 3 + 2 * math.sqrt(2)), ("middle", 3.0),
                               ("lower", 3 - 2 * math.sqrt(2)), ("stddev", math.sqrt(2))]
    bars = random_bars(5, 60)
    assert run_bars("Bollinger", [5, 2], bars) == run_bars("BollingerBands", [5, 2], bars)
    assert (alias.warmup_period, alias.output_names) == (bands.warmup_period, bands.output_names)


STEPS = [bar(10, 8, 9), bar(9, 7, 7), bar(8.5, 6.5, 8), bar(12, 10, 11.5)]


@pytest.mark.parametrize(
    "name, params, bars, want",
    [
        # ATR(1) is the true range, d = 2: the stop 7 starts below the close 9; a close of exactly
        # 7 takes the short side at 7 + 2; it holds at 9 while the close stays below; a close of
        # 11.5 with d = 4 flips it back below.
        ("AtrTrailingStop", (1, 1.0), STEPS, [(7.0,), (9.0,), (9.0,), (7.5,)]),
        # The stop 9 - 2·2 ratchets up by half the true range (1) to 5.5; true range 5 lifts it
        # to 8, above the close 4.5: short at 4.5 + 2·5, then down by half a range.
        ("AtrRatchet", (1, 2.0, 0.5), [bar(10, 8, 9), bar(9.5, 8.5, 9), bar(5, 4, 4.5), bar(5, 4, 4.5)],
         [(5.0, 1.0), (5.5, 1.0), (14.5, -1.0), (14.0, -1.0)]),
        # True ranges 2 and 3: ATR(2) 2.5 below the highest high 12 and above the lowest low 8.
        ("ChandelierExit", (2, 1.0), [bar(10, 8, 9), bar(12, 9, 11)], [None, (9.5, 10.5)]),
        ("DonchianStop", (2,), [bar(10, 8, 9), bar(12, 9, 11), bar(11, 10, 10)],
         [None, (8.0, 12.0), (9.0, 12.0)]),
        # Two-bar ranges 2, 2: dev 2 below the high 11. A range of 3 makes dev 2.5 + 0.5; the close
        # 8.5 falls through 9: short at the low 8 + 3. Then the extreme falls to 7, dev is
        # 2.75 + 0.25, and the stop tightens to 10.
        ("KaseDevStop", (2, 1.0),
         [bar(11, 9, 10), bar(11, 9, 10), bar(11, 9, 10), bar(11, 9, 10), bar(9.5, 8, 8.5), bar(8.6, 7, 7.5)],
         [None, None, (9.0, 1.0), (9.0, 1.0), (11.0, -1.0), (10.0, -1.0)]),
        # Penetrations (down, up): (0, 0.5), (0.5, 0): the stop starts at 9 - 2·0.5. A drop to 7
        # averages the downs to 1.25 but the stop keeps 8; the close 7.5 flips it to the high 10
        # plus nothing (no up penetration in the window); then it tightens to the high 7.6.
        ("ElderSafeZone", (2, 2.0),
         [bar(10, 9, 9.5), bar(10.5, 9.5, 10), bar(10.2, 9, 9.8), bar(10, 7, 7.5), bar(7.6, 7.2, 7.4)],
         [None, None, (8.0, 1.0), (10.0, -1.0), (7.6, -1.0)]),
        # Wilder averages 11, 12, 10.5, 10.75 of the closes 10, 12, 13, 9, 11.
        ("ModifiedMaStop", (2,), [flat(10), flat(12), flat(13), flat(9), flat(11)],
         [None, (11.0, 1.0), (12.0, 1.0), (10.5, -1.0), (10.75, 1.0)]),
        # d = the true range: 2, 2, 4, 3, 1.5. The close 5.5 is below 11 - 3: short from 5.5.
        ("VoltyStop", (1, 1.0),
         [bar(11, 9, 10), bar(12, 10, 11), bar(9, 7, 8), bar(6.5, 5, 5.5), bar(7, 6, 6.5)],
         [(8.0,), (9.0,), (7.0,), (8.5,), (7.0,)]),
        # The close 8.5 below the level 9 leaves the trade; 11.5 is not above 9 + 2.5, 12.5 is
        # above 9 + 1.5: in again at 12.5 - 1.5.
        ("YoyoExit", (1, 1.0),
         [bar(11, 9, 10), bar(12, 10, 11), bar(9.5, 8, 8.5), bar(10, 9, 9.5), bar(12, 10.5, 11.5),
          bar(13, 11.5, 12.5)],
         [(8.0,), (9.0,), (9.0,), (9.0,), (9.0,), (11.0,)]),
        # A close below 2% off the highest close flips to 2% above the close.
        ("Nrtr", (2.0,), [flat(100), flat(101), flat(99), flat(98.5), flat(96)],
         [((1 - 0.02) * 100, 1.0), ((1 - 0.02) * 101, 1.0), ((1 - 0.02) * 101, 1.0),
          ((1 + 0.02) * 98.5, -1.0), ((1 + 0.02) * 96, -1.0)]),
        ("TimeBasedStop", (4,), [flat(1)] * 6, [(0.25,), (0.5,), (0.75,), (1.0,), (1.0,), (1.0,)]),
        # Averages (high, low) of two bars: (11.5, 9.5), (11.25, 9.9), (10, 9.4). Up at first; 9.2
        # is below 9.9: down; 10.4 is above 10: up.
        ("HiLoActivator", (2,),
         [bar(11, 9, 10), bar(12, 10, 11), bar(10.5, 9.8, 10), bar(9.5, 9, 9.2), bar(10.5, 10.1, 10.4)],
         [None, None, (9.5,), ((10.5 + 12) / 2,), ((9.8 + 9) / 2,)]),
        # High + low = 0: no widening, the bands are the averages of the highs and lows.
        ("AccelerationBands", (2, 4.0), [(0.0, 1.0, -1.0, 0.5, 0.0, 0), (0.0, 3.0, -3.0, -0.5, 0.0, 0)],
         [None, (2.0, 0.0, -2.0)]),
        # Highs and lows rising by 1 a bar: every projection lands on the newest bar's own.
        ("ProjectionBands", (3,), [bar(10, 8), bar(11, 9), bar(12, 10)], [None, None, (12.0, 11.0, 10.0)]),
        # A straight line has no residuals: the bands close on its newest value.
        ("StandardErrorBands", (5, 2.0), [flat(y) for y in (1, 3, 5, 7, 9)], [None] * 4 + [(9.0, 9.0, 9.0)]),
        ("LinRegChannel", (5, 2.0), [flat(y) for y in (1, 3, 5, 7, 9)], [None] * 4 + [(9.0, 9.0, 9.0)]),
        # Median 3, distances 2, 1, 0, 1, 97: their median is 1. With four closes the median is
        # 2 + (4 - 2)/2 and the distances' 1 + (2 - 1)/2.
        ("MedianChannel", (5, 2.0), [flat(x) for x in (1, 2, 3, 4, 100)], [None] * 4 + [(5.0, 3.0, 1.0)]),
        ("MedianChannel", (4, 1.0), [flat(x) for x in (1, 2, 4, 8)], [None] * 3 + [(4.5, 3.0, 1.5)]),
        ("QuartileBands", (4,), [flat(x) for x in (4, 1, 3, 2)], [None] * 3 + [(3.25, 2.5, 1.75)]),
        # Mean 2, relative distances 0.5, 0, 0.5: sorted 0, 0.5, 0.5, whose 0.3-quantile lies
        # 0.6 of the way from the first to the second; full coverage reaches the largest.
        ("BomarBands", (3, 0.3), [flat(x) for x in (1, 2, 3)], [None, None, around(2.0, 2 * (0.5 * (2 * 0.3)))]),
        ("BomarBands", (3, 1.0), [flat(x) for x in (1, 2, 3)], [None, None, (3.0, 2.0, 1.0)]),
    ],
)
def test_hand_worked_bars(name, params, bars, want):
    assert run_bars(name, params, bars) == want


def test_nrtr_on_a_rising_close_never_flips():
    rising = [flat(100 + i) for i in range(30)]
    assert run_bars("Nrtr", [2.0], rising) == [((1 - 0.02) * (100 + i), 1.0) for i in range(30)]


def test_chande_kroll_with_one_stop_answers_the_first_stops():
    bars = random_bars(9, 80)
    # The first stops are a chandelier exit's lines swapped: the low stop above the lowest low.
    chandelier = run_bars("ChandelierExit", [5, 2.0], bars)
    assert run_bars("ChandeKrollStop", [5, 2.0, 1], bars) == [None if c is None else c[::-1] for c in chandelier]


def test_fractal_chaos_bands_need_a_strict_extreme_and_both_sides():
    bars = [bar(10, 9), bar(12, 8), bar(11, 9.5), bar(13, 10), bar(13, 11), bar(12, 10.5), bar(12.5, 11)]
    # Bar 2 is a fractal high and low at once. The two 13s at the centre and an edge of the next
    # windows make no new fractal high; bar 6's low 10.5 below 11 and 11 is the next low.
    assert run_bars("FractalChaosBands", [1], bars) == [None, None] + [(12.0, 8.0)] * 4 + [(12.0, 10.5)]
    # A fractal high alone is not enough to answer.
    assert run_bars("FractalChaosBands", [1], [bar(10, 9), bar(12, 9.5), bar(11, 9.5)]) == [None] * 3


def test_fractal_chaos_bands_first_answer_follows_the_reference_on_the_driver_bars():
    # The first answer waits for both fractals: the registry driver names the bar for its series.
    for name, bars in BAR_SETS.items():
        got = run_bars("FractalChaosBands", [2], bars)
        assert first_answer(got) == first_answer(fractal_chaos(bars, 2)) >= 5, name


def test_ttm_squeeze_answers_from_bar_2n_minus_1():
    indicator = Indicator("TtmSqueeze", [20, 2.0, 1.5])
    assert indicator.warmup_period == 39
    got = run_bars("TtmSqueeze", [20, 2.0, 1.5], random_bars(3, 60))
    assert first_answer(got) == 39


CLOSE_ONLY = {
    "BollingerBands": (5, 2.0), "DoubleBollinger": (5, 1.0, 2.0), "MaEnvelope": (5, 0.025),
    "StandardErrorBands": (5, 2.0), "LinRegChannel": (5, 2.0), "QuartileBands": (5,),
    "MedianChannel": (5, 2.0), "BomarBands": (5, 0.9),
}


def test_the_registry_says_which_members_read_the_close_alone():
    family = [n for n in indicator_names()
              if indicator_info(n)["family"] == "bands, channels and stops" and indicator_info(n)["alias_of"] is None]
    assert len(family) == 30
    for name in family:
        assert indicator_info(name)["reads"] == ("close" if name in CLOSE_ONLY else "bar"), name


@pytest.mark.parametrize("name, params", CLOSE_ONLY.items(), ids=CLOSE_ONLY.keys())
def test_close_only_members_update_on_a_bar_a_bar_member_refuses(name, params):
    bars = random_bars(12, 40)
    upside_down = [(o, l, h, c, v, t) for o, h, l, c, v, t in bars]  # high below low
    by_bar, by_close = Indicator(name, params), Indicator(name, params)
    assert [by_bar.update_bar(*b) for b in upside_down] == [by_close.update(b[3]) for b in bars]
    refusing = Indicator("Donchian", [5])
    assert all(refusing.update_bar(*b) is None for b in upside_down)


# ---- sums and ratios that must not fake a value -------------------------------------------


def running_sum(values, n):
    """The plain running sum of the last n values, never recomputed."""
    s = 0.0
    for i, x in enumerate(values):
        s = x + (s - values[i - n]) if i >= n else x + s
    return s


def test_a_mean_of_zero_after_a_large_close_collapses_the_bomar_bands():
    values = [1e6, 0.1, -0.1]
    assert running_sum(values, 2) != 0  # the residue a plain running sum leaves
    assert run_bars("BomarBands", [2, 0.5], [flat(x) for x in values])[-1] == (0.0, 0.0, 0.0)


def test_a_mean_far_below_the_closes_does_not_overflow_the_bomar_bands():
    # The mean is 1e-320/3, so each relative distance 1/|mean| overflows; the bands reach as
    # far as the closes themselves (coverage 1: the largest distance, 1 - mean).
    values = [1.0, -1.0, 1e-320]
    g = 1e-320 / 3
    assert 1.0 / g == math.inf
    assert run_bars("BomarBands", [3, 1.0], [flat(x) for x in values])[-1] == (g + (1 - g), g, g - (1 - g))


def test_penetrations_left_by_a_crash_do_not_linger_in_the_safe_zone():
    lows = [1e6 + 1, 1.0, 1.0 - 1e-12, 1.0 - 2e-12]
    bars = [bar(x + 0.5, x) for x in lows]
    downs = [a - b for a, b in zip(lows, lows[1:])]
    assert running_sum(downs, 2) != math.fsum(downs[1:])  # the crash's residue in a plain sum
    assert run_bars("ElderSafeZone", [2, 2.5], bars)[-1] == elder_safe_zone(bars, 2, 2.5)[-1]


# ---- construction -----------------------------------------------------------------------------

MAX = MAX_PERIOD
MULTIPLIER = "multiplier must be greater than zero"
COVERAGE = "invalid parameter: bomar bands coverage must be a finite value in (0.0, 1.0]"
NRTR = "invalid parameter: NRTR percentage must be in (0, 100)"


@pytest.mark.parametrize(
    "name, params, message",
    [
        ("BollingerBands", [20, 0], MULTIPLIER),
        ("BollingerBands", [20, -2], MULTIPLIER),
        ("BollingerBands", [MAX + 1, 0], TOO_LONG),  # the period first
        ("Bollinger", [20, 0], MULTIPLIER),
        ("DoubleBollinger", [20, 0, 2], MULTIPLIER),
        ("DoubleBollinger", [20, 1, -2], MULTIPLIER),
        ("DoubleBollinger", [20, 2, 2], "invalid period: double bollinger requires k_outer > k_inner"),
        ("DoubleBollinger", [20, 2, 1], "invalid period: double bollinger requires k_outer > k_inner"),
        ("DoubleBollinger", [20, 2, 0], MULTIPLIER),  # positive before ordered
        ("DoubleBollinger", [MAX + 1, 2, 1], TOO_LONG),
        ("Keltner", [MAX + 1, 10, 2], TOO_LONG),
        ("Keltner", [20, MAX + 1, 2], TOO_LONG),
        ("StarcBands", [MAX + 1, 15, 2], TOO_LONG),
        ("StarcBands", [6, MAX + 1, 2], TOO_LONG),
        ("AtrBands", [MAX + 1, 2], TOO_LONG),
        ("AccelerationBands", [MAX + 1, 4], TOO_LONG),
        ("MaEnvelope", [MAX + 1, 0.025], TOO_LONG),
        ("Donchian", [MAX + 1], TOO_LONG),
        ("HurstChannel", [MAX + 1, 1.5], TOO_LONG),
        ("ProjectionBands", [1], "invalid period: projection bands need period >= 2"),
        ("ProjectionBands", [MAX + 1], TOO_LONG),
        ("StandardErrorBands", [2, 2], "invalid period: standard error bands need period >= 3"),
        ("StandardErrorBands", [MAX + 1, 2], TOO_LONG),
        ("LinRegChannel", [1, 2], "invalid period: linear regression channel needs period >= 2"),
        ("LinRegChannel", [MAX + 1, 2], TOO_LONG),
        ("QuartileBands", [MAX + 1], TOO_LONG),
        ("MedianChannel", [MAX + 1, 2], TOO_LONG),
        ("BomarBands", [20, 0], COVERAGE),
        ("BomarBands", [20, -0.5], COVERAGE),
        ("BomarBands", [20, 1.0000000000000002], COVERAGE),
        ("BomarBands", [MAX + 1, 0], TOO_LONG),
        ("FractalChaosBands", [MAX + 1], TOO_LONG),
        ("TtmSqueeze", [1, 2, 1.5], "invalid period: TTM squeeze needs period >= 2 for the momentum regression"),
        ("TtmSqueeze", [MAX + 1, 2, 1.5], TOO_LONG),
        ("AtrTrailingStop", [MAX + 1, 3], TOO_LONG),
        ("AtrRatchet", [MAX + 1, 3, 0.05], TOO_LONG),
        ("ChandelierExit", [MAX + 1, 3], TOO_LONG),
        ("ChandeKrollStop", [MAX + 1, 1, 9], TOO_LONG),
        ("ChandeKrollStop", [10, 1, MAX + 1], TOO_LONG),
        ("DonchianStop", [MAX + 1], TOO_LONG),
        ("KaseDevStop", [1, 2], "invalid period: Kase DevStop period must be >= 2"),
        ("KaseDevStop", [MAX + 1, 2], TOO_LONG),
        ("ElderSafeZone", [MAX + 1, 2.5], TOO_LONG),
        ("ModifiedMaStop", [MAX + 1], TOO_LONG),
        ("VoltyStop", [MAX + 1, 2], TOO_LONG),
        ("YoyoExit", [MAX + 1, 2], TOO_LONG),
        ("Nrtr", [0], NRTR),
        ("Nrtr", [100], NRTR),
        ("Nrtr", [-1], NRTR),
        ("TimeBasedStop", [MAX + 1], TOO_LONG),
        ("HiLoActivator", [MAX + 1], TOO_LONG),
    ],
)
def test_construction_errors(name, params, message):
    target = "BollingerBands" if name == "Bollinger" else name
    assert refusal(name, params) == f"{target}: {message}"


@pytest.mark.parametrize(
    "name, params, warmup",
    [
        ("FractalChaosBands", [MAX], 2 * MAX + 1),
        ("TtmSqueeze", [MAX, 2, 1.5], 2 * MAX - 1),
        ("ChandeKrollStop", [MAX, 1, MAX], 2 * MAX - 1),
        ("KaseDevStop", [MAX, 2], MAX + 1),
        ("Keltner", [MAX, 1, 2], MAX),
        ("BomarBands", [MAX, 1.0], MAX),
        ("MedianChannel", [MAX, 2], MAX),
        ("StandardErrorBands", [MAX, 2], MAX),
        ("HiLoActivator", [MAX], MAX + 1),
    ],
)
def test_the_longest_windows_build_and_cost_nothing_until_filled(name, params, warmup):
    indicator = Indicator(name, params)
    assert indicator.warmup_period == warmup
    assert [indicator.update_bar(*b) for b in random_bars(2, 50)] == [None] * 50
