"""Bar oscillators and smoothed candles against small naive implementations written here,
hand-worked bars, and the cases where a zero denominator, a running sum or an overflow must
not fake a value.

References that follow a member's formula in its own order of operations compare exactly:
the simple averages keep the running sum the ring average keeps (recomputed from -0.0 every
16 windows, every window for the channel index), the exponential average's fused multiply-add
is computed exactly with fractions, the smoothed averages, the pair sums, the extremes and
the Heikin-Ashi candles are plain. References that fit lines or weigh by volume with sums of
their own (ProjectionOscillator, Inertia, VolumeWeightedMacd) compare with a relative
tolerance.
"""

import math
import random
import statistics

import pytest

from _zentak_core import Indicator

from naive import (assert_components_close, ema, first_answer, fma, ids, MAX_PERIOD as MAX, refusal,
                   run_bars, running_sum, seeded, SWINGS, TOO_LONG, true_ranges)
from walks import flat, random_bars

def grid_bars(seed, count):
    """Bars on a coarse price grid: flat bars, unchanged closes, equal extremes and zero
    volumes are common, so every tie and zero guard is exercised."""
    rng = random.Random(seed)
    bars, close = [], 50.0
    for _ in range(count):
        volume = rng.choice([0.0, 0.0, 1.0, 2.0, 5.0])
        if rng.random() < 0.15:
            bars.append((close, close, close, close, volume, 0))
            continue
        open_ = close
        close = max(1.0, open_ + rng.choice([-1.0, -0.5, 0.0, 0.5, 1.0]))
        high = max(open_, close) + rng.choice([0.0, 0.5])
        low = min(open_, close) - rng.choice([0.0, 0.5])
        bars.append((open_, high, low, close, volume, 0))
    return bars


BAR_SETS = {"walk": random_bars(41, 300), "grid": grid_bars(42, 300)}


# ---- naive building blocks: a list in, a list of None or values out --------------------------


def opens(bars):
    return [b[0] for b in bars]


def highs(bars):
    return [b[1] for b in bars]


def lows(bars):
    return [b[2] for b in bars]


def closes(bars):
    return [b[3] for b in bars]


def medians(bars):
    return [(b[1] + b[2]) * 0.5 for b in bars]


def sma(values, n, every=None):
    """The mean of the last n values from a running sum, x + (sum - oldest), recomputed from
    -0.0 oldest first every `every` values (16 windows by default); None values are skipped."""
    every = 16 * n if every is None else every
    out, window, s, since = [], [], 0.0, 0
    for x in values:
        if x is None:
            out.append(None)
            continue
        if len(window) == n:
            s = x + (s - window.pop(0))
        else:
            s = x + s
        window.append(x)
        since += 1
        if since >= every:
            s = -0.0
            for v in window:
                s += v
            since = 0
        out.append(s / n if len(window) == n else None)
    return out


def smma(values, p):
    return seeded(values, p, lambda x, s: ((p - 1) * s + x) / p)


def minus(a, b):
    return [None if x is None or y is None else x - y for x, y in zip(a, b)]


def repeat_on_zero(pairs):
    """(numerator, denominator) or None per input: the ratio, the previous ratio again while the
    denominator is not positive."""
    out, last = [], None
    for p in pairs:
        if p is None:
            out.append(None)
        elif p[1] <= 0:
            out.append(last)
        else:
            last = p[0] / p[1]
            out.append(last)
    return out


def extremes(bars, n):
    """(highest high, lowest low) of the last n bars by a scan, None until n were seen."""
    return [None if i < n - 1 else (max(highs(bars[i - n + 1:i + 1])), min(lows(bars[i - n + 1:i + 1])))
            for i in range(len(bars))]


def running_pair_sums(pairs, n):
    """The two running sums of the last n pairs, (sum - oldest) + newest, never recomputed."""
    out, window, s = [], [], [0.0, 0.0]
    for p in pairs:
        if p is None:
            out.append(None)
            continue
        if len(window) == n:
            old = window.pop(0)
            s = [p[k] + (s[k] - old[k]) for k in range(2)]
        else:
            s = [p[k] + s[k] for k in range(2)]
        window.append(p)
        out.append(tuple(s) if len(window) == n else None)
    return out


def heikin_ashi_candles(quads):
    """Heikin-Ashi candles of (open, high, low, close) quadruples, None passed through."""
    out, previous = [], None
    for q in quads:
        if q is None:
            out.append(None)
            continue
        o, h, l, c = q
        ha_open = (o + c) * 0.5 if previous is None else (previous[0] + previous[1]) * 0.5
        ha_close = (o + h + l + c) * 0.25
        previous = (ha_open, ha_close)
        out.append((ha_open, max(h, ha_open, ha_close), min(l, ha_open, ha_close), ha_close))
    return out


def single(values):
    return [None if v is None else (v,) for v in values]


def zipped(*lines):
    return [None if any(v is None for v in vs) else tuple(vs) for vs in zip(*lines)]


# ---- the members ----------------------------------------------------------------------------


def awesome(bars, fast, slow):
    return minus(sma(medians(bars), fast), sma(medians(bars), slow))


def awesome_histogram(bars, fast, slow, c):
    ao = awesome(bars, fast, slow)
    return [None if i < c or ao[i - c] is None else ao[i] - ao[i - c] for i in range(len(ao))]


def accelerator(bars, fast, slow, s):
    ao = awesome(bars, fast, slow)
    return minus(ao, sma(ao, s))


def balance_of_power(bars):
    return [0.0 if h == l else (c - o) / (h - l) for o, h, l, c, *_ in bars]


def intraday_momentum(bars, n):
    sums = running_pair_sums([(max(c - o, 0.0), max(o - c, 0.0)) for o, _, _, c, *_ in bars], n)
    return [None if s is None else 50.0 if s[0] + s[1] == 0 else 100 * s[0] / (s[0] + s[1]) for s in sums]


def rvi(bars, n):
    pairs = [(c - o, h - l) for o, h, l, c, *_ in bars]
    weighted = [None if i < 3 else tuple((pairs[i - 3][k] + (2 * pairs[i - 2][k] + (2 * pairs[i - 1][k] + pairs[i][k]))) / 6
                                         for k in range(2))
                for i in range(len(pairs))]
    return repeat_on_zero(running_pair_sums(weighted, n))


def smi(bars, n, a, b):
    hl = extremes(bars, n)
    rel = [None if e is None else c - (e[0] + e[1]) * 0.5 for e, c in zip(hl, closes(bars))]
    rng = [None if e is None else e[0] - e[1] for e in hl]
    rel2, rng2 = ema(ema(rel, a), b), ema(ema(rng, a), b)
    return repeat_on_zero([None if r is None else (100 * r, 0.5 * d) for r, d in zip(rel2, rng2)])


def cci(bars, n):
    tp = [(h + l + c) / 3 for _, h, l, c, *_ in bars]
    mean = sma(tp, n, every=n)
    out = []
    for i, m in enumerate(mean):
        if m is None:
            out.append(None)
            continue
        deviation = 0.0
        for v in tp[i - n + 1:i + 1]:
            deviation += abs(v - m)
        divisor = deviation / n * 0.015
        out.append(0.0 if divisor == 0 else (tp[i] - m) / divisor)
    return out


def stochastic_cci(bars, n):
    values, out = cci(bars, n), []
    for i, v in enumerate(values):
        window = values[i - n + 1:i + 1] if i >= n - 1 else []
        if v is None or None in window:
            out.append(None)
        else:
            hi, lo = max(window), min(window)
            out.append(50.0 if hi == lo else 100 * (v - lo) / (hi - lo))
    return out


def kase(bars, n, m):
    raw = [None if e is None else 100 * (c - e[1]) / (e[0] - e[1]) if e[0] > e[1] else 50.0
           for e, c in zip(extremes(bars, n), closes(bars))]
    fast = ema(raw, m)
    return zipped(fast, ema(fast, m))


def slope(values):
    n = len(values)
    mx, my = (n - 1) / 2, math.fsum(values) / n
    return math.fsum((i - mx) * (y - my) for i, y in enumerate(values)) / math.fsum((i - mx) ** 2 for i in range(n))


def projection_oscillator(bars, n):
    out = []
    for i, b in enumerate(bars):
        if i < n - 1:
            out.append(None)
            continue
        hs, ls = highs(bars[i - n + 1:i + 1]), lows(bars[i - n + 1:i + 1])
        su, sd = slope(hs), slope(ls)
        upper = max(h + su * (n - 1 - j) for j, h in enumerate(hs))
        lower = min(x + sd * (n - 1 - j) for j, x in enumerate(ls))
        out.append(50.0 if upper == lower else 100 * (b[3] - lower) / (upper - lower))
    return out


def pgo(bars, n):
    mean, atr = sma(closes(bars), n), ema(true_ranges(bars), n)
    return repeat_on_zero([None if m is None or a is None else (c - m, a)
                           for c, m, a in zip(closes(bars), mean, atr)])


def rvi_volatility(values, n):
    """The relative volatility index: population deviations credited to rises or falls, each
    side Wilder-averaged in the fused form."""
    ups, downs = [], []
    for i, x in enumerate(values):
        if i < n - 1:
            ups.append(None)
            downs.append(None)
            continue
        sigma = statistics.pstdev(values[i - n + 1:i + 1])
        previous = values[i - 1] if i > 0 else x
        ups.append(sigma if x > previous else 0.0)
        downs.append(sigma if x < previous else 0.0)
    wilder = lambda v: seeded(v, n, lambda x, avg: fma(avg, n - 1, x) / n)
    return [None if u is None or d is None else 50.0 if u + d == 0 else 100 * u / (u + d)
            for u, d in zip(wilder(ups), wilder(downs))]


def inertia(bars, n, r):
    values, out = rvi_volatility(closes(bars), n), []
    for i, v in enumerate(values):
        window = values[i - r + 1:i + 1] if i >= r - 1 else [None]
        if None in window:
            out.append(None)
        else:
            my = math.fsum(window) / r
            out.append(my + slope(window) * (r - 1 - (r - 1) / 2))
    return out


def elder_ray(bars, n):
    e = ema(closes(bars), n)
    return [None if x is None else (b[1] - x, b[2] - x) for b, x in zip(bars, e)]


def ttm_trend(bars, n):
    return [None if m is None else 1.0 if c > m else -1.0 for c, m in zip(closes(bars), sma(medians(bars), n))]


def heikin_ashi_oscillator(bars, n):
    candles = heikin_ashi_candles([b[:4] for b in bars])
    return ema([c[3] - c[0] for c in candles], n)


def alligator(bars, a, b, c):
    m = medians(bars)
    return zipped(smma(m, a), smma(m, b), smma(m, c))


def gator(bars, a, b, c):
    return [None if lines is None else (abs(lines[0] - lines[1]), -abs(lines[1] - lines[2]))
            for lines in alligator(bars, a, b, c)]


def wave_trend(bars, p, q, r):
    ap = [(h + l + c) / 3 for _, h, l, c, *_ in bars]
    esa = ema(ap, p)
    diff = [None if e is None else x - e for x, e in zip(ap, esa)]
    d = ema([None if x is None else abs(x) for x in diff], p)
    ci = [None if dd is None else 0.0 if dd <= 16 * 2.220446049250313e-16 * max(abs(e), 1) else x / (0.015 * dd)
          for x, e, dd in zip(diff, esa, d)]
    wt1 = ema(ci, q)
    return zipped(wt1, sma(wt1, r))


def vwma(bars, n):
    out = []
    for i in range(len(bars)):
        if i < n - 1:
            out.append(None)
            continue
        w = bars[i - n + 1:i + 1]
        volume = math.fsum(b[4] for b in w)
        out.append(math.fsum(b[3] * b[4] for b in w) / volume if volume > 0 else math.fsum(closes(w)) / n)
    return out


def volume_weighted_macd(bars, fast, slow, s):
    macd = minus(vwma(bars, fast), vwma(bars, slow))
    signal = ema(macd, s)
    return [None if g is None else (m, g, m - g) for m, g in zip(macd, signal)]


def smoothed_heikin_ashi(bars, n):
    lines = zipped(ema(opens(bars), n), ema(highs(bars), n), ema(lows(bars), n), ema(closes(bars), n))
    return heikin_ashi_candles(lines)


EXACT = [
    ("AwesomeOscillator", (5, 34), lambda b: single(awesome(b, 5, 34))),
    ("AwesomeOscillator", (1, 2), lambda b: single(awesome(b, 1, 2))),
    ("AwesomeOscillatorHistogram", (5, 34, 1), lambda b: single(awesome_histogram(b, 5, 34, 1))),
    ("AwesomeOscillatorHistogram", (3, 8, 4), lambda b: single(awesome_histogram(b, 3, 8, 4))),
    ("AcceleratorOscillator", (5, 34, 5), lambda b: single(accelerator(b, 5, 34, 5))),
    ("AcceleratorOscillator", (2, 3, 1), lambda b: single(accelerator(b, 2, 3, 1))),
    ("BalanceOfPower", (), lambda b: single(balance_of_power(b))),
    ("Qstick", (8,), lambda b: single(sma([c - o for o, _, _, c, *_ in b], 8))),
    ("Qstick", (1,), lambda b: single([c - o for o, _, _, c, *_ in b])),
    ("IntradayMomentumIndex", (14,), lambda b: single(intraday_momentum(b, 14))),
    ("IntradayMomentumIndex", (1,), lambda b: single(intraday_momentum(b, 1))),
    ("Rvi", (10,), lambda b: single(rvi(b, 10))),
    ("Rvi", (1,), lambda b: single(rvi(b, 1))),
    ("Smi", (13, 25, 2), lambda b: single(smi(b, 13, 25, 2))),
    ("Smi", (1, 1, 1), lambda b: single(smi(b, 1, 1, 1))),
    ("StochasticCci", (14,), lambda b: single(stochastic_cci(b, 14))),
    ("StochasticCci", (2,), lambda b: single(stochastic_cci(b, 2))),
    ("KasePermissionStochastic", (9, 3), lambda b: kase(b, 9, 3)),
    ("KasePermissionStochastic", (1, 1), lambda b: kase(b, 1, 1)),
    ("Pgo", (14,), lambda b: single(pgo(b, 14))),
    ("Pgo", (1,), lambda b: single(pgo(b, 1))),
    ("ElderRay", (13,), lambda b: elder_ray(b, 13)),
    ("TtmTrend", (6,), lambda b: single(ttm_trend(b, 6))),
    ("HeikinAshiOscillator", (9,), lambda b: single(heikin_ashi_oscillator(b, 9))),
    ("Alligator", (13, 8, 5), lambda b: alligator(b, 13, 8, 5)),
    ("Alligator", (2, 7, 1), lambda b: alligator(b, 2, 7, 1)),
    ("GatorOscillator", (13, 8, 5), lambda b: gator(b, 13, 8, 5)),
    ("WaveTrend", (10, 21, 4), lambda b: wave_trend(b, 10, 21, 4)),
    ("WaveTrend", (1, 1, 1), lambda b: wave_trend(b, 1, 1, 1)),
    ("HeikinAshi", (), lambda b: heikin_ashi_candles([x[:4] for x in b])),
    ("SmoothedHeikinAshi", (5,), lambda b: smoothed_heikin_ashi(b, 5)),
]

CLOSE = [
    ("ProjectionOscillator", (14,), lambda b: single(projection_oscillator(b, 14))),
    ("ProjectionOscillator", (2,), lambda b: single(projection_oscillator(b, 2))),
    ("Inertia", (10, 14), lambda b: single(inertia(b, 10, 14))),
    ("Inertia", (2, 2), lambda b: single(inertia(b, 2, 2))),
    ("VolumeWeightedMacd", (12, 26, 9), lambda b: volume_weighted_macd(b, 12, 26, 9)),
]


REPEAT_ON_ZERO = ("Rvi", "Smi", "Pgo")


@pytest.mark.parametrize("bars", BAR_SETS.values(), ids=BAR_SETS.keys())
@pytest.mark.parametrize("name, params, reference", EXACT, ids=ids(EXACT))
def test_exact_against_a_naive_reference(name, params, reference, bars):
    got, want = run_bars(name, params, bars), reference(bars)
    assert got == want
    warmup = Indicator(name, params).warmup_period
    # A member that repeats its previous value on a zero denominator has none to repeat before
    # its first: on the grid's flat bars that comes later.
    assert first_answer(got) == warmup or (name in REPEAT_ON_ZERO and first_answer(got) > warmup)


@pytest.mark.parametrize("bars", BAR_SETS.values(), ids=BAR_SETS.keys())
@pytest.mark.parametrize("name, params, reference", CLOSE, ids=ids(CLOSE))
def test_close_to_a_naive_reference(name, params, reference, bars):
    got = run_bars(name, params, bars)
    assert_components_close(got, reference(bars))
    assert first_answer(got) == Indicator(name, params).warmup_period


# ---- hand-worked bars and the edge cases ------------------------------------------------------


def answers(name, params, bars):
    """The answers of update, None or the value."""
    indicator = Indicator(name, params)
    return [indicator.update_bar(*b) for b in bars]


def test_balance_of_power_by_hand():
    bars = [(10, 12, 8, 11, 1, 0), (5, 5, 5, 5, 0, 0), (9, 10, 6, 6, 1, 0)]
    assert answers("BalanceOfPower", [], bars) == [0.25, 0.0, -0.75]


def test_balance_of_power_on_a_range_beyond_the_largest_double():
    # high - low overflows; the ratio is that of the bar at half scale.
    assert answers("BalanceOfPower", [], [(-1e308, 1.5e308, -1.5e308, 1e308, 0, 0)]) == [1e308 / 1.5e308]


def test_intraday_momentum_index_of_doji_bars_is_50_even_after_large_bodies():
    # Bodies of 0.1, 100000.1, 200000.3 and 0.7 leave a residue in a running sum of the last
    # two; once only doji bars are held, the sums are taken afresh.
    rises = [(0.0, x, 0.0, x, 1.0, 0) for x in SWINGS]
    assert running_sum(SWINGS + [0.0, 0.0], 2) != 0.0
    assert answers("IntradayMomentumIndex", [2], rises + [flat(5.0)] * 3)[-2:] == [50.0, 50.0]
    # Falls, then rises only: the falls' sum is 0 again, and the index exactly 100.
    falls = [(x, x, 0.0, 0.0, 1.0, 0) for x in SWINGS]
    assert answers("IntradayMomentumIndex", [2], falls + [(5.0, 6.0, 5.0, 6.0, 1.0, 0)] * 2)[-1] == 100.0


def test_rvi_waits_for_a_range_then_repeats_while_the_ranges_are_zero():
    got = answers("Rvi", [2], [flat(10.0)] * 5 + [(10.0, 12.0, 9.0, 11.0, 1.0, 0)] + [flat(10.0)] * 6)
    assert got[:5] == [None] * 5
    # The weighted pairs of bars 5 and 6 are (0, 0) and (1/6, 3/6).
    assert got[5] == (1 / 6) / (3 / 6)
    # The ranged bar weighs in until bar 9; from bar 11 the window's ranges are all 0.
    assert got[9] is not None and got[10:] == [got[9]] * 2


def test_smi_answers_nothing_until_a_bar_with_range():
    # (The repeat of the previous value is on the grid bars of the reference, Smi(1, 1, 1).)
    got = answers("Smi", [2, 2, 2], [flat(5.0)] * 5 + [(5.0, 6.0, 4.0, 6.0, 1.0, 0)] + [flat(6.0)] * 40)
    assert got[:5] == [None] * 5
    assert all(v is not None for v in got[5:])


def test_stochastic_cci_of_a_constant_series_is_50_from_bar_2n_minus_1():
    assert answers("StochasticCci", [4], [flat(7.0)] * 10) == [None] * 6 + [50.0] * 4


def test_kase_permission_stochastic_of_a_constant_series_follows_the_average_of_50():
    # The raw stochastic is 50 throughout; the averages' fused step need not give 50 exactly.
    got = run_bars("KasePermissionStochastic", [3, 4], [flat(2.0)] * 20)
    fast = ema([50.0] * 18, 4)
    slow = ema(fast, 4)
    assert got[2:] == zipped(fast, slow)
    assert all(abs(v - 50.0) <= 1e-13 for g in got if g for v in g)


def test_ttm_trend_answers_minus_one_when_the_close_equals_the_average():
    bars = [(5, 6, 4, 5, 0, 0), (5, 6, 4, 5, 0, 0), (5, 6, 4, 5.5, 0, 0), (5, 6, 4, 4.5, 0, 0)]
    assert answers("TtmTrend", [2], bars) == [None, -1.0, 1.0, -1.0]


def test_heikin_ashi_first_bar_and_the_next_by_hand():
    indicator = Indicator("HeikinAshi", [])
    assert indicator.update_bar(10, 14, 8, 12, 1, 0) == 11.0
    assert indicator.outputs() == [("open", 11.0), ("high", 14.0), ("low", 8.0), ("close", 11.0)]
    # open = midpoint(11, 11); close = (12 + 20 + 11 + 19)/4 = 15.5; low takes in the open.
    indicator.update_bar(12, 20, 11, 19, 1, 0)
    assert indicator.outputs() == [("open", 11.0), ("high", 20.0), ("low", 11.0), ("close", 15.5)]


def test_heikin_ashi_of_the_largest_prices_does_not_overflow():
    big = 1.5e308
    indicator = Indicator("HeikinAshi", [])
    indicator.update_bar(big, big, big, big, 0, 0)
    assert indicator.outputs() == [("open", big), ("high", big), ("low", big), ("close", big)]


def test_alligator_with_equal_periods_has_three_equal_lines_and_the_gator_a_negative_zero():
    bars = random_bars(3, 30)
    for jaw, teeth, lips in run_bars("Alligator", [5, 5, 5], bars)[4:]:
        assert jaw == teeth == lips
    for upper, lower in run_bars("GatorOscillator", [5, 5, 5], bars)[4:]:
        assert upper == 0.0 and math.copysign(1.0, lower) == -1.0


def test_wave_trend_of_a_constant_series_is_zero():
    got = run_bars("WaveTrend", [3, 2, 2], [flat(123.456)] * 12)
    assert got[:6] == [None] * 6 and got[6:] == [(0.0, 0.0)] * 6


@pytest.mark.parametrize(
    "name, params, fields",
    [
        ("VolumeWeightedMacd", [2, 3, 2], ["macd", "signal", "histogram"]),
        ("KasePermissionStochastic", [2, 2], ["fast", "slow"]),
        ("ElderRay", [2], ["bull_power", "bear_power"]),
        ("Alligator", [2, 3, 4], ["jaw", "teeth", "lips"]),
        ("GatorOscillator", [2, 3, 4], ["upper", "lower"]),
        ("WaveTrend", [2, 2, 2], ["wt1", "wt2"]),
        ("HeikinAshi", [], ["open", "high", "low", "close"]),
        ("SmoothedHeikinAshi", [2], ["open", "high", "low", "close"]),
    ],
)
def test_components_are_named_in_order(name, params, fields):
    indicator = Indicator(name, params)
    for b in random_bars(4, 10):
        indicator.update_bar(*b)
    assert [field for field, _ in indicator.outputs()] == fields


# ---- construction -----------------------------------------------------------------------------

AO = "invalid period: AO fast period must be strictly less than slow"
AOH = "invalid period: AwesomeOscillatorHistogram fast must be strictly less than slow"
PROJECTION = "invalid period: projection bands need period >= 2"
RVI = "invalid period: RVI period must be >= 2"
REGRESSION = "invalid period: linear regression needs period >= 2"
VWMACD = "invalid period: fast period must be strictly less than slow period"
SINGLE_PERIOD = ("Qstick", "IntradayMomentumIndex", "Rvi", "StochasticCci", "Pgo", "ElderRay", "TtmTrend",
                 "HeikinAshiOscillator", "SmoothedHeikinAshi")


@pytest.mark.parametrize(
    "name, params, message",
    [
        ("AwesomeOscillator", [5, 5], AO),
        ("AwesomeOscillator", [34, 5], AO),
        ("AwesomeOscillator", [MAX + 2, MAX + 1], AO),  # ordered before the limit
        ("AwesomeOscillator", [5, MAX + 1], TOO_LONG),
        ("AwesomeOscillatorHistogram", [5, 5, 1], AOH),
        ("AwesomeOscillatorHistogram", [6, 5, MAX + 1], AOH),
        ("AwesomeOscillatorHistogram", [5, 34, MAX + 1], TOO_LONG),
        ("AwesomeOscillatorHistogram", [5, MAX + 1, 1], TOO_LONG),
        ("AcceleratorOscillator", [5, 5, 5], AO),
        ("AcceleratorOscillator", [5, 34, MAX + 1], TOO_LONG),
        ("Smi", [MAX + 1, 3, 3], TOO_LONG),
        ("Smi", [1e21, 3, 3], TOO_LONG),  # the window is held to the limit too
        ("Smi", [13, MAX + 1, 3], TOO_LONG),
        ("Smi", [13, 3, MAX + 1], TOO_LONG),
        ("KasePermissionStochastic", [MAX + 1, 3], TOO_LONG),
        ("KasePermissionStochastic", [9, MAX + 1], TOO_LONG),
        ("ProjectionOscillator", [1], PROJECTION),
        ("ProjectionOscillator", [MAX + 1], TOO_LONG),
        ("Inertia", [1, 14], RVI),
        ("Inertia", [MAX + 1, 14], TOO_LONG),
        ("Inertia", [1, 1], RVI),  # the RVI period before the regression length
        ("Inertia", [10, 1], REGRESSION),
        ("Inertia", [10, MAX + 1], TOO_LONG),
        ("Alligator", [MAX + 1, 8, 5], TOO_LONG),
        ("Alligator", [13, 8, MAX + 1], TOO_LONG),
        ("GatorOscillator", [13, MAX + 1, 5], TOO_LONG),
        ("WaveTrend", [MAX + 1, 21, 4], TOO_LONG),
        ("WaveTrend", [10, 21, MAX + 1], TOO_LONG),
        ("VolumeWeightedMacd", [12, 12, 9], VWMACD),
        ("VolumeWeightedMacd", [26, 12, 9], VWMACD),
        ("VolumeWeightedMacd", [12, 26, MAX + 1], TOO_LONG),
        *[(name, [MAX + 1], TOO_LONG) for name in SINGLE_PERIOD],
    ],
)
def test_construction_errors(name, params, message):
    assert refusal(name, params) == f"{name}: {message}"


@pytest.mark.parametrize(
    "name, params, warmup",
    [
        ("Smi", [MAX, MAX, MAX], 3 * MAX - 2),
        ("AwesomeOscillatorHistogram", [1, MAX, MAX], 2 * MAX),
        ("AcceleratorOscillator", [1, MAX, MAX], 2 * MAX - 1),
        ("KasePermissionStochastic", [MAX, MAX], 3 * MAX - 2),
        ("StochasticCci", [MAX], 2 * MAX - 1),
        ("Inertia", [MAX, MAX], 3 * MAX - 2),
        ("WaveTrend", [MAX, MAX, MAX], 4 * MAX - 3),
        ("VolumeWeightedMacd", [1, MAX, MAX], 2 * MAX - 1),
        ("Alligator", [3, MAX, 5], MAX),
        ("SmoothedHeikinAshi", [MAX], MAX),
    ],
)
def test_the_longest_windows_build_and_cost_nothing_until_filled(name, params, warmup):
    indicator = Indicator(name, params)
    assert indicator.warmup_period == warmup
    assert [indicator.update_bar(*b) for b in random_bars(2, 50)] == [None] * 50
