"""Range, trend and directional bar indicators against small naive implementations written
here, hand-worked bars, and the cases where a running sum or a rounded divisor must not fake
a value.

References that follow a member's formula in its own order of operations (true range, the
Wilder forms, directional movement, Aroon's scan, the parabolic stops, SuperTrend, %K,
Williams %R) compare exactly; the fused multiply-add of the average true range is computed
exactly with fractions. References that sum a window afresh with math.fsum where the member
keeps a running sum (or sums in another order) compare with a relative tolerance.
"""

import math
from collections import deque

import pytest

from _zentak_core import Indicator

from naive import assert_components_close, atr, ids, run_bars as run, running_sum, SWINGS, true_ranges
from walks import bar, flat, random_bars, sawtooth_bars, stepped_bars

MAX = 2**24
TOO_LONG = "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"


BAR_SETS = {"walk": random_bars(21, 300), "grid": stepped_bars(22, 300), "runs": sawtooth_bars(300)}


# ---- naive references, one bar list in, one list of None or tuples out ----------------------


def wilder_sum(values, n):
    out, s = [], 0.0
    for i, x in enumerate(values):
        s = s + x if i < n else (s - s / n) + x
        out.append(s if i >= n - 1 else None)
    return out


def directional(bars, n):
    """Per bar: None or (S(TR), S(+DM), S(-DM)); the first bar only becomes the previous."""
    plus, minus = [], []
    for (_, ph, pl, *_), (_, h, l, *_) in zip(bars, bars[1:]):
        up, down = h - ph, pl - l
        plus.append(up if up > down and up > 0 else 0.0)
        minus.append(down if down > up and down > 0 else 0.0)
    sums = zip(wilder_sum(true_ranges(bars)[1:], n), wilder_sum(plus, n), wilder_sum(minus, n))
    return [None] + [None if s[0] is None else s for s in sums]


def di(movement, range_):
    return 0.0 if range_ == 0 else 100 * movement / range_


def dx(p, m):
    return 0.0 if p + m == 0 else 100 * abs(p - m) / (p + m)


def adx(bars, n):
    out, seed, value = [], [], None
    for s in directional(bars, n):
        if s is None:
            out.append(None)
            continue
        p, m = di(s[1], s[0]), di(s[2], s[0])
        if value is None:
            seed.append(dx(p, m))
            value = sum(seed) / n if len(seed) == n else None
        else:
            value = (dx(p, m) + (n - 1) * value) / n
        out.append(None if value is None else (p, m, value))
    return out


def adxr(bars, n):
    values = adx(bars, n)
    out, seen = [], []
    for v in values:
        if v is not None:
            seen.append(v[2])
        out.append((seen[-1] + seen[-n]) * 0.5 if v is not None and len(seen) >= n else None)
    return out


def windows(items, n):
    window = deque(maxlen=n)
    for x in items:
        window.append(x)
        yield list(window) if len(window) == n else None


def aroon(bars, n):
    out = []
    for w in windows(bars, n + 1):
        if w is None:
            out.append(None)
            continue
        hi, lo, up, down = -math.inf, math.inf, 0, 0
        for position, (_, h, l, *_) in enumerate(w):
            if h >= hi:
                hi, up = h, position
            if l <= lo:
                lo, down = l, position
        out.append((up * 100 / n, down * 100 / n))
    return out


def sar(bars, start, offset, long_side, short_side, signed):
    out = []
    for i, (_, h, l, *_) in enumerate(bars):
        if i == 0:
            ph, pl = h, l
            out.append(None)
            continue
        if i == 1:
            if start != 0:
                long_ = start > 0
            else:
                long_ = not (pl - l > h - ph and pl - l > 0)
            level = abs(start) if start != 0 else (pl if long_ else ph)
            ep, af = (h, long_side[0]) if long_ else (l, short_side[0])
            candidate = level
        else:
            candidate = level + af * (ep - level)
            candidate = min(candidate, pl, bl) if long_ else max(candidate, ph, bh)
        if long_ and l <= candidate:
            level = max(ep, ph, h)
            level = level + abs(level) * offset
            long_, ep, af = False, l, short_side[0]
        elif not long_ and h >= candidate:
            level = min(ep, pl, l)
            level = level - abs(level) * offset
            long_, ep, af = True, h, long_side[0]
        else:
            level = candidate
            if long_ and h > ep:
                ep, af = h, min(af + long_side[1], long_side[2])
            elif not long_ and l < ep:
                ep, af = l, min(af + short_side[1], short_side[2])
        bh, bl = (h, l) if i == 1 else (ph, pl)
        ph, pl = h, l
        out.append(level if long_ or not signed else -level)
    return out


def super_trend(bars, n, multiplier):
    out, previous, direction = [], None, 1.0
    for (_, h, l, c, *_), a in zip(bars, atr(bars, n)):
        if a is None:
            out.append(None)
            continue
        upper, lower = (h + l) * 0.5 + multiplier * a, (h + l) * 0.5 - multiplier * a
        if previous is not None:
            pu, pl, pc = previous
            upper = upper if upper < pu or pc > pu else pu
            lower = lower if lower > pl or pc < pl else pl
        if direction < 0:
            direction = -1.0 if c <= upper else 1.0
        else:
            direction = 1.0 if c >= lower else -1.0
        previous = (upper, lower, c)
        out.append((lower if direction > 0 else upper, direction))
    return out


def vortex(bars, n):
    triples = [None]
    for (_, ph, pl, pc, *_), (_, h, l, *_) in zip(bars, bars[1:]):
        triples.append((abs(h - pl), abs(l - ph), max(h - l, abs(h - pc), abs(l - pc))))
    out = [None]
    for w in windows(triples[1:], n):
        if w is None:
            out.append(None)
            continue
        plus, minus, tr = (math.fsum(t[k] for t in w) for k in range(3))
        out.append((0.0, 0.0) if tr == 0 else (plus / tr, minus / tr))
    return out


def rwi(bars, n):
    trs = true_ranges(bars)
    out = []
    for i in range(len(bars)):
        if i + 1 < n:
            out.append(None)
            continue
        high = low = 0.0
        for k in range(2, n + 1):
            first = i - k + 1
            den = math.sqrt(k) * (math.fsum(trs[first + 1 : i + 1]) / (k - 1))
            if den == 0:
                continue
            high = max(high, (bars[i][1] - bars[first][2]) / den)
            low = max(low, (bars[first][1] - bars[i][2]) / den)
        out.append((high, low))
    return out


def choppiness(bars, n):
    out = []
    for w, trs in zip(windows(bars, n), windows(true_ranges(bars), n)):
        if w is None:
            out.append(None)
            continue
        span = max(b[1] for b in w) - min(b[2] for b in w)
        out.append(100.0 if span == 0 else 100 * math.log10(math.fsum(trs) / span) / math.log10(n))
    return out


def ema(values, n):
    """SMA-seeded exponential average over the non-None values; None elsewhere."""
    a, out, seed, value = 2 / (n + 1), [], [], None
    for x in values:
        if x is None:
            out.append(None)
        elif value is None:
            seed.append(x)
            value = math.fsum(seed) / n if len(seed) == n else None
            out.append(value)
        else:
            value = a * x + (1 - a) * value
            out.append(value)
    return out


def mass_index(bars, e, s):
    single = ema([h - l for _, h, l, *_ in bars], e)
    double = ema(single, e)
    ratios = [None if d is None else (1.0 if d == 0 else x / d) for x, d in zip(single, double)]
    out, seen = [], []
    for r in ratios:
        if r is not None:
            seen.append(r)
        out.append(math.fsum(seen[-s:]) if r is not None and len(seen) >= s else None)
    return out


def typical(bars):
    return [(h + l + c) / 3 for _, h, l, c, *_ in bars]


def channel_index(window, centre):
    divisor = math.fsum(abs(tp - centre) for tp in window) / len(window) * 0.015
    return 0.0 if divisor == 0 else (window[-1] - centre) / divisor


def cci(bars, n):
    return [None if w is None else channel_index(w, math.fsum(w) / n) for w in windows(typical(bars), n)]


def adaptive_cci(bars, n):
    out, centre = [], None
    for w in windows(typical(bars), n):
        if w is None:
            out.append(None)
            continue
        if centre is None:
            centre = math.fsum(w) / n
        else:
            volatility = math.fsum(abs(b - a) for a, b in zip(w, w[1:]))
            if volatility > 0:
                sc = (min(abs(w[-1] - w[0]) / volatility, 1) * (2 / 3 - 2 / 31) + 2 / 31) ** 2
            else:
                sc = (2 / 31) ** 2
            centre = sc * (w[-1] - centre) + centre
        out.append(channel_index(w, centre))
    return out


def over_range(bars, n, flat, value):
    """Per full window of n bars: `flat` when its highest high equals its lowest low, else
    value(highest high, lowest low, close)."""
    out = []
    for w in windows(bars, n):
        if w is None:
            out.append(None)
            continue
        hi, lo, c = max(b[1] for b in w), min(b[2] for b in w), w[-1][3]
        out.append(flat if hi == lo else value(hi, lo, c))
    return out


def stochastic(bars, k, d):
    ks = over_range(bars, k, 50.0, lambda hi, lo, c: 100 * (c - lo) / (hi - lo))
    out, seen = [], []
    for value in ks:
        if value is not None:
            seen.append(value)
        out.append((value, math.fsum(seen[-d:]) / d) if value is not None and len(seen) >= d else None)
    return out


def williams_r(bars, n):
    return over_range(bars, n, -50.0, lambda hi, lo, c: -100 * (hi - c) / (hi - lo))


def ultimate(bars, periods):
    pairs = []
    for (*_, pc, _, _), (_, h, l, c, *_) in zip(bars, bars[1:]):
        pairs.append((c - min(l, pc), max(h, pc) - min(l, pc)))
    out = [None]
    for i in range(len(pairs)):
        if i + 1 < periods[2]:
            out.append(None)
            continue
        averages = []
        for p in periods:
            w = pairs[max(0, i + 1 - p) : i + 1]
            tr = math.fsum(x[1] for x in w)
            averages.append(0.5 if tr == 0 else math.fsum(x[0] for x in w) / tr)
        out.append(100 * (4 * averages[0] + 2 * averages[1] + averages[2]) / 7)
    return out


def single(values):
    return [None if v is None else (v,) for v in values]


EXACT = [
    ("TrueRange", (), lambda b: single(true_ranges(b))),
    ("Atr", (1,), lambda b: single(atr(b, 1))),
    ("Atr", (14,), lambda b: single(atr(b, 14))),
    ("Natr", (14,), lambda b: single(None if a is None else a * 100 / x[3] for a, x in zip(atr(b, 14), b))),
    ("PlusDm", (14,), lambda b: single(None if s is None else s[1] for s in directional(b, 14))),
    ("MinusDm", (14,), lambda b: single(None if s is None else s[2] for s in directional(b, 14))),
    ("PlusDi", (14,), lambda b: single(None if s is None else di(s[1], s[0]) for s in directional(b, 14))),
    ("MinusDi", (1,), lambda b: single(None if s is None else di(s[2], s[0]) for s in directional(b, 1))),
    ("Dx", (14,), lambda b: single(
        None if s is None else dx(di(s[1], s[0]), di(s[2], s[0])) for s in directional(b, 14))),
    ("Adx", (14,), lambda b: adx(b, 14)),
    ("Adx", (1,), lambda b: adx(b, 1)),
    ("Adxr", (14,), lambda b: single(adxr(b, 14))),
    ("Adxr", (1,), lambda b: single(adxr(b, 1))),
    ("Aroon", (14,), lambda b: aroon(b, 14)),
    ("Aroon", (1,), lambda b: aroon(b, 1)),
    ("AroonOscillator", (25,), lambda b: single(None if a is None else a[0] - a[1] for a in aroon(b, 25))),
    ("Psar", (0.02, 0.02, 0.2), lambda b: single(sar(b, 0, 0, (0.02, 0.02, 0.2), (0.02, 0.02, 0.2), False))),
    ("SarExt", (0, 0.01, 0.02, 0.02, 0.2, 0.04, 0.03, 0.5),
     lambda b: single(sar(b, 0, 0.01, (0.02, 0.02, 0.2), (0.04, 0.03, 0.5), True))),
    ("SarExt", (-60, 0, 0.01, 0.01, 0.1, 0.02, 0.02, 0.2),
     lambda b: single(sar(b, -60, 0, (0.01, 0.01, 0.1), (0.02, 0.02, 0.2), True))),
    ("SuperTrend", (10, 3.0), lambda b: super_trend(b, 10, 3.0)),
    ("SuperTrend", (3, 0.5), lambda b: super_trend(b, 3, 0.5)),
    ("WilliamsR", (14,), lambda b: single(williams_r(b, 14))),
]

CLOSE = [
    ("Vortex", (14,), lambda b: vortex(b, 14)),
    ("Rwi", (8,), lambda b: rwi(b, 8)),
    ("ChoppinessIndex", (14,), lambda b: single(choppiness(b, 14))),
    ("MassIndex", (9, 25), lambda b: single(mass_index(b, 9, 25))),
    ("MassIndex", (1, 1), lambda b: single(mass_index(b, 1, 1))),
    ("Cci", (20,), lambda b: single(cci(b, 20))),
    ("Cci", (1,), lambda b: single(cci(b, 1))),
    ("AdaptiveCci", (14,), lambda b: single(adaptive_cci(b, 14))),
    ("Stochastic", (14, 3), lambda b: stochastic(b, 14, 3)),
    ("Stochastic", (1, 1), lambda b: stochastic(b, 1, 1)),
    ("UltimateOscillator", (7, 14, 28), lambda b: single(ultimate(b, (7, 14, 28)))),
    # A long window shorter than the others: the longer ones average what they hold.
    ("UltimateOscillator", (5, 4, 3), lambda b: single(ultimate(b, (5, 4, 3)))),
]


@pytest.mark.parametrize("bars", BAR_SETS.values(), ids=BAR_SETS.keys())
@pytest.mark.parametrize("name, params, reference", EXACT, ids=ids(EXACT))
def test_exact_against_a_naive_reference(name, params, reference, bars):
    got, want = run(name, params, bars), reference(bars)
    assert got == want
    assert got.index(next(v for v in got if v is not None)) + 1 == Indicator(name, params).warmup_period


@pytest.mark.parametrize("bars", BAR_SETS.values(), ids=BAR_SETS.keys())
@pytest.mark.parametrize("name, params, reference", CLOSE, ids=ids(CLOSE))
def test_close_to_a_naive_reference(name, params, reference, bars):
    assert_components_close(run(name, params, bars), reference(bars))


# ---- hand-worked bars ------------------------------------------------------------------------

THREE = [bar(10, 8, 9), bar(11, 9, 10), bar(10.5, 7, 8)]  # true ranges 2, 2, 3.5


@pytest.mark.parametrize(
    "name, params, bars, want",
    [
        ("Atr", (3,), THREE, [None, None, 2.5]),
        ("Atr", (1,), THREE, [2.0, 2.0, 3.5]),
        # A zero range equal to the previous close: true range 0, and the indices 0.
        ("TrueRange", (), [flat(5), flat(5), flat(5)], [0.0, 0.0, 0.0]),
        ("PlusDi", (2,), [flat(5)] * 4, [None, None, 0.0, 0.0]),
        ("MinusDi", (2,), [flat(5)] * 4, [None, None, 0.0, 0.0]),
        ("Dx", (2,), [flat(5)] * 4, [None, None, 0.0, 0.0]),
        # Up and down moves of 1 cancel; then an up move of 1 against a rise of the low.
        ("PlusDm", (1,), [bar(10, 8), bar(11, 7), bar(12, 7.5)], [None, 0.0, 1.0]),
        ("MinusDm", (1,), [bar(10, 8), bar(11, 7), bar(12, 7.5)], [None, 0.0, 0.0]),
        # The highest high on two bars: the later one counts (position 2 of 0..3); the lowest
        # low is at position 1.
        ("AroonOscillator", (3,), [bar(7, 2), bar(5, 1), bar(7, 3), bar(6, 3)],
         [None, None, None, 200 / 3 - 100 / 3]),
        ("Natr", (1,), [(0.0, 1.0, 0.0, 0.0, 0.0, 0)], [0.0]),
        ("Natr", (1,), [(0.0, 1.0, 0.0, 0.0, 0.0, 0), (-1.0, 0.0, -2.0, -1.0, 0.0, 0)], [0.0, -200.0]),
        ("ChoppinessIndex", (3,), [flat(7)] * 4, [None, None, 100.0, 100.0]),
        ("WilliamsR", (2,), [flat(7)] * 3, [None, -50.0, -50.0]),
        ("UltimateOscillator", (1, 2, 3), [flat(7)] * 5, [None, None, None, 50.0, 50.0]),
    ],
)
def test_hand_worked_bars(name, params, bars, want):
    indicator = Indicator(name, params)
    assert [indicator.update_bar(*b) for b in bars] == want


def test_aroon_reports_the_most_recent_of_equal_extremes():
    indicator = Indicator("Aroon", [3])
    for b in [bar(7, 1), bar(5, 2), bar(7, 1), bar(6, 3)]:
        indicator.update_bar(*b)
    # Highs 7 at positions 0 and 2, lows 1 at positions 0 and 2: both at 2 of 3.
    assert indicator.outputs() == [("up", 200 / 3), ("down", 200 / 3)]


def test_stochastic_over_a_flat_window_is_50():
    indicator = Indicator("Stochastic", [3, 2])
    answers = [indicator.update_bar(*flat(4.0)) for _ in range(4)]
    assert answers == [None, None, None, 50.0]
    assert indicator.outputs() == [("k", 50.0), ("d", 50.0)]


def test_adx_answers_plus_di_and_lists_all_three():
    indicator = Indicator("Adx", [2])
    bars = [bar(10, 8), bar(11, 9), bar(12, 10), bar(11.5, 9.5)]
    answers = [indicator.update_bar(*b) for b in bars]
    assert answers[:3] == [None, None, None] and indicator.warmup_period == 4
    # True ranges 3, 3, 2; +DM 1, 1, 0; -DM 0, 0, 0.5. The sums seed on bar 3 (6, 2, 0) and
    # move on bar 4 to (6 - 3) + 2, (2 - 1) + 0 and (0 - 0) + 0.5.
    dx3 = 100 * abs(100 * 2 / 6) / (100 * 2 / 6)
    plus, minus = 100 * 1.0 / 5.0, 100 * 0.5 / 5.0
    dx4 = 100 * abs(plus - minus) / (plus + minus)
    assert indicator.outputs() == [("plus_di", plus), ("minus_di", minus), ("adx", (dx3 + dx4) / 2)]
    assert answers[3] == plus


# Bar 2 moves up and down by 0.5 inwards: the tie starts long at bar 1's low. Bar 3 clamps with
# bar 2 alone (bar 1's low, 8, would bind otherwise). Bar 4 falls through the stop: short at
# the extreme of 10.
PSAR_BARS = [bar(10, 8), bar(9.5, 8.5), bar(10, 9), bar(9.2, 7.9)]


def test_psar_starts_long_on_a_tie_and_reverses():
    indicator = Indicator("Psar", [0.02, 0.02, 0.2])
    answers = [indicator.update_bar(*b) for b in PSAR_BARS]
    third = 8 + 0.02 * (9.5 - 8)
    assert answers == [None, 8.0, third, 10.0]


def test_sar_ext_moves_the_stop_on_reversal_and_is_negative_while_short():
    indicator = Indicator("SarExt", [0, 0.1, 0.02, 0.02, 0.2, 0.02, 0.02, 0.2])
    answers = [indicator.update_bar(*b) for b in PSAR_BARS]
    assert answers == [None, 8.0, 8 + 0.02 * (9.5 - 8), -(10 + 10 * 0.1)]


def test_sar_ext_start_value_fixes_the_side_and_the_level():
    # Short from 9.9 although the bar moved up; long from 8.1 although it moved down.
    short = Indicator("SarExt", [-9.9, 0, 0.02, 0.02, 0.2, 0.02, 0.02, 0.2])
    assert [short.update_bar(*b) for b in [bar(9, 8), bar(9.5, 8.5)]] == [None, -9.9]
    long_ = Indicator("SarExt", [8.1, 0, 0.02, 0.02, 0.2, 0.02, 0.02, 0.2])
    assert [long_.update_bar(*b) for b in [bar(9, 8.5), bar(8.8, 8.2)]] == [None, 8.1]


# ---- sums and divisors that must not fake a value -------------------------------------------

# Large moves, then a price that stays put, or ticks between 1 and the next double: the true
# range summed over the window is then 0, or a few units in the last place of 1.


def true_range_of_prices(prices):
    return [0.0] + [abs(b - a) for a, b in zip(prices, prices[1:])]


def test_fixture_leaves_a_residue_in_a_plain_running_sum():
    # The sums below are really exposed: a plain running sum of the true range leaves a
    # negative residue where the window's true range is 0 or tiny.
    still = SWINGS + [1.0] * 10
    ticking = SWINGS + [1.0, math.nextafter(1.0, 2.0)] * 3
    assert running_sum(true_range_of_prices(still), 4) < 0
    assert running_sum(true_range_of_prices(ticking), 4) < 0


def test_vortex_and_ultimate_oscillator_see_a_zero_range_as_zero():
    bars = [flat(p) for p in SWINGS + [1.0] * 10]
    assert run("Vortex", (4,), bars)[-1] == (0.0, 0.0)
    assert run("UltimateOscillator", (2, 3, 4), bars)[-1] == (50.0,)


def test_choppiness_never_takes_the_logarithm_of_a_residue():
    bars = [flat(p) for p in SWINGS + [1.0, math.nextafter(1.0, 2.0)] * 3]
    # Four ticks of one unit over a range of one unit: log10(4)/log10(4).
    assert run("ChoppinessIndex", (4,), bars)[-1][0] == pytest.approx(100.0, rel=1e-12)


# Typical prices 0 and 20 units of the smallest subnormal: the mean deviation is 10 units,
# non-zero, but 0.015 times it rounds to 0.
TINY = 20 * 5e-324


@pytest.mark.parametrize("name", ["Cci", "AdaptiveCci"])
def test_a_deviation_whose_divisor_rounds_to_zero_answers_zero(name):
    assert (TINY / 2) * 0.015 == 0.0 and TINY / 2 > 0
    indicator = Indicator(name, [2])
    assert [indicator.update_bar(*flat(p)) for p in (0.0, TINY)] == [None, 0.0]


# ---- construction ----------------------------------------------------------------------------

ONE_PERIOD = ["Adx", "Adxr", "Aroon", "AroonOscillator", "Atr", "Cci", "Dx", "MinusDi", "MinusDm",
              "Natr", "PlusDi", "PlusDm", "Vortex", "WilliamsR"]
FACTORS = [0.02, 0.02, 0.2, 0.02, 0.02, 0.2]


def sar_ext(start=0.0, offset=0.0, factors=FACTORS):
    return [start, offset, *factors]


def with_factor(i, value):
    factors = list(FACTORS)
    factors[i] = value
    return sar_ext(factors=factors)


ERRORS = [(name, [MAX + 1], TOO_LONG) for name in ONE_PERIOD] + [
    ("Rwi", [1], "invalid period: RWI requires period >= 2"),
    ("Rwi", [MAX + 1], TOO_LONG),
    ("ChoppinessIndex", [1], "invalid period: choppiness index needs period >= 2"),
    ("ChoppinessIndex", [MAX + 1], TOO_LONG),
    ("AdaptiveCci", [1], "invalid period: adaptive CCI needs period >= 2"),
    ("AdaptiveCci", [MAX + 1], TOO_LONG),
    ("SuperTrend", [MAX + 1, 3.0], TOO_LONG),
    ("SuperTrend", [10], "missing parameter #1"),
    ("SuperTrend", [10, math.nan], "parameter #1 must be finite"),
    ("MassIndex", [MAX + 1, 25], TOO_LONG),
    ("MassIndex", [9, MAX + 1], TOO_LONG),
    ("Stochastic", [MAX + 1, 3], TOO_LONG),
    ("Stochastic", [14, MAX + 1], TOO_LONG),
    ("UltimateOscillator", [MAX + 1, 14, 28], TOO_LONG),
    ("UltimateOscillator", [7, MAX + 1, 28], TOO_LONG),
    ("UltimateOscillator", [7, 14, MAX + 1], TOO_LONG),
    # The factory's integer reader refuses 0 before a member sees it.
    ("Atr", [0], "parameter #0 must be a positive integer, got 0"),
    ("Psar", [0.3, 0.02, 0.2], "invalid period: af_start must be <= af_max"),
    ("Psar", [0.3, -1, 0.2], "invalid period: af_start must be <= af_max"),
    ("Psar", [-0.02, 0.02, 0.2], "invalid period: acceleration factors must be >= 0"),
    ("Psar", [0.02, -0.01, 0.2], "invalid period: acceleration factors must be >= 0"),
    ("Psar", [0.02, 0.02, math.inf], "parameter #2 must be finite"),
    ("SarExt", sar_ext(offset=-0.01), "multiplier must be greater than zero"),
    ("SarExt", with_factor(1, 0.0), "multiplier must be greater than zero"),
    ("SarExt", with_factor(5, -0.2), "multiplier must be greater than zero"),
    ("SarExt", with_factor(0, 0.3), "invalid period: acceleration init must be <= max"),
    ("SarExt", with_factor(3, 0.3), "invalid period: acceleration init must be <= max"),
    # Every factor is checked for sign before the two sides are checked for order.
    ("SarExt", [0, 0, 0.3, 0.02, 0.2, 0.02, 0.02, 0.0], "multiplier must be greater than zero"),
    ("SarExt", sar_ext(start=math.nan), "parameter #0 must be finite"),
]


@pytest.mark.parametrize("name, params, message", ERRORS, ids=[f"{n}{p}" for n, p, _ in ERRORS])
def test_construction_errors(name, params, message):
    with pytest.raises(ValueError) as error:
        Indicator(name, params)
    assert str(error.value) == f"{name}: {message}"


@pytest.mark.parametrize(
    "name, params, warmup",
    [(name, [MAX], MAX + 1) for name in ["PlusDm", "MinusDm", "PlusDi", "MinusDi", "Dx", "Aroon",
                                          "AroonOscillator", "Vortex"]]
    + [(name, [MAX], MAX) for name in ["Atr", "Natr", "Cci", "AdaptiveCci", "WilliamsR", "Rwi",
                                       "ChoppinessIndex"]]
    + [
        ("Adx", [MAX], 2 * MAX),
        ("Adxr", [MAX], 3 * MAX - 1),
        ("SuperTrend", [MAX, 3.0], MAX),
        ("MassIndex", [MAX, MAX], 3 * MAX - 2),
        ("Stochastic", [MAX, MAX], 2 * MAX - 1),
        ("UltimateOscillator", [MAX, MAX, MAX], MAX + 1),
    ],
    ids=lambda v: v if isinstance(v, str) else None,
)
def test_the_longest_windows_build_and_stay_silent_before_their_warmup(name, params, warmup):
    # The windows grow with the bars: 24 instances of 2^24 bars would not fit otherwise.
    indicator = Indicator(name, params)
    assert indicator.warmup_period == warmup
    assert all(indicator.update_bar(*b) is None for b in random_bars(9, 50))
